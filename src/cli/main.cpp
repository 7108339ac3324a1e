// zentrasound-cli: the program's calculations and files for scripts.

#include "cli.h"

#include "acoustics/messagesink.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace zs::cli {

namespace {

// Command-line entry point: main routes model messages to standard error, drops the program path
// and passes the remaining words to Run. Run picks the command and, for library, project and
// select, a subcommand word, then wraps the rest in Arguments. Handlers take options, flags and
// positionals out of Arguments and call expectEnd, so any word left over is refused. Results go to
// standard output as indented JSON and errors to standard error with the tool's prefix. The exit
// code comes either from the handler or from the exception main catches: UsageError gives Usage
// and a hint, any other std::exception gives Failed.
const char* const UsageText =
    "Usage: zentrasound-cli COMMAND [SUBCOMMAND] [OPTIONS]\n"
    "\n"
    "Product libraries (.dlb):\n"
    "  library dump FILE.dlb [--capacity N]   every record as JSON, with the store's key order\n"
    "  library build SOURCE.json -o FILE.dlb  write a library from the JSON form of 'dump'\n"
    "  library list FILE.dlb [--json|--csv] [--kind Circ|CircBend|Rect|RectBend] [--diameter D]\n"
    "           [--sort name|key]\n"
    "      the products in the order the program lists them; --kind keeps the silencers a search of\n"
    "      that kind looks at, --diameter those with a connection of D mm, --sort orders by product\n"
    "      name (ignoring case) or key\n"
    "  library check [--data DIR] [--json|--csv] every product of DIR's catalogue computed at\n"
    "      reference conditions: attenuation, regenerated sound and pressure drop per family, and a\n"
    "      flag for anything implausible; exits with 1 when anything is flagged\n"
    "\n"
    "Silencers:\n"
    "  silencer --product KEY --flow Q [--diameter D] [--length L] [--lwbefore a,b,c,d,e,f,g,h]\n"
    "           [--unit dB(A)|dB(C)|NR|NC] [--mode N] [--system 1|2] [--data DIR]\n"
    "      one silencer of DIR/Silencer.dlb computed as the selection does: KEY is a\n"
    "      product key, a unique product number, or a unique product or model name (ignoring\n"
    "      case), Q the flow in l/s (0 for the attenuation alone), D the connection\n"
    "      diameter in mm (a measured product's own by default), L the length in mm of the\n"
    "      sized families (a measured product has its own), Lw before in whole dB per band\n"
    "      Rectangular silencers (straight, offset, bend, sized family) take, instead of D:\n"
    "           --width W --height H [--length L] [--length2 L2] (bends need both legs)\n"
    "           --arrangement CODE | --baffles N [--thickness T]   the baffles\n"
    "           [--pafactor F] [--round-inlet] (inlet coefficient 0.25 instead of 0.85)\n"
    "           [--gap S | --requirement TOTAL | --reqatt a,b,c,d,e,f,g,h]\n"
    "      L defaults to the longest standard length and is set before the product is\n"
    "      assigned, so a product with the length option adds its 100 mm; the sized family\n"
    "      (111935, 111936) sizes its gap to the total requirement, or in mode 4 to the\n"
    "      required attenuation per band, unless --gap S fixes it\n"
    "  arrangements --product KEY --width W [--data DIR]   (KEY as for 'silencer')\n"
    "      the baffle arrangements a rectangular product offers for width W, in order\n"
    "\n"
    "Duct-system components:\n"
    "  component FILE.json [--data DIR]\n"
    "      one duct part, tee, damper, box, fan, own component, diffuser or hood computed as\n"
    "      the room window does; FILE holds \"classtype\" and the values under the keys of its\n"
    "      project-file element, \"hkey\" for a product of DIR's libraries, optional \"lwbefore\"\n"
    "      and \"context\" {calcmode 2|5, system 1|2, unit, placement Q}\n"
    "  component --template CLASS [--data DIR]\n"
    "      the keys CLASS reads, with unit, meaning and example, and a ready-to-run example\n"
    "      (its product the first of DIR's libraries the class takes); an unknown CLASS lists them\n"
    "\n"
    "Silencer selection (the catalogue searches of the selection windows):\n"
    "  select lw --lwbefore a,...,h (--lwafter TOTAL | --lwafter-bands a,...,h) [OPTIONS]\n"
    "      by sound power; --project FILE.zs4 --position N selects for the chain position N of\n"
    "      a saved room (or surroundings) project, taking Lw before, flow and the room's\n"
    "      allowed level from the chain unless given\n"
    "  select att [--reqatt a,...,h] [--maxnoise a,...,h] [OPTIONS]\n"
    "      by required attenuation and allowed flow noise (99 dB per band by default)\n"
    "  select request --kind C|CB|R|RB --lwbefore a,...,h [--reqatt a,...,h | --lwafter-bands\n"
    "           a,...,h] [--set TEXT] [--cleanable] [OPTIONS]\n"
    "      a drawing program's request: requirement per band, circular products of the\n"
    "      requested product set only (a set no product is in is refused with the sets there\n"
    "      are), a straight circular diameter not offered replaced by the next larger one, a\n"
    "      rectangular request first at the requested size\n"
    "  OPTIONS: --kind Circ|CircBend|Rect|RectBend (Circ), --flow Q [--flow-unit l/s|m3/h|cfm]\n"
    "      (needed unless --project gives a chain position), --pressure PA (the largest pressure\n"
    "      drop; 0 or left out is no limit for Circ and CircBend, and for RectBend in 'select lw';\n"
    "      Rect, and RectBend in 'select att' and 'select request', need a limit above 0),\n"
    "      --diameter D (circular; a diameter no product of the kind has is refused with the\n"
    "      ones there are), --width W --height H (rectangular but 'select lw --kind Rect',\n"
    "      which sizes both; 900 x 800 by default), --length L1 [--length2 L2] (the longest length,\n"
    "      the length itself with --exact-length; by default no limit: 3000 mm for straight\n"
    "      rectangular silencers, 2000 mm for bend legs), --pafactor F, --round-inlet,\n"
    "      --placement supply|exhaust|intake|outtake, --unit dB(A)|dB(C)|NR|NC, --data DIR,\n"
    "      --rejected (list the rejected silencers, with their reasons), --json (both lists),\n"
    "      --strict (a sized rectangular silencer, whose gap is sized without its flow noise,\n"
    "      is kept only when it meets the requirement with it, the gap narrowed mm by mm down\n"
    "      to 50 mm where needed; without it such a silencer is kept with a warning),\n"
    "      --sort price|pressure|after|length|name (the table by relative price, pressure drop,\n"
    "      total Lw after - in 'select att' the attenuation, largest first - length or name;\n"
    "      equal rows keep the program's order), --csv (the table as CSV, without the heading)\n"
    "      The price column \"Price idx\" is the price relative to the cheapest candidate of the\n"
    "      list (cheapest = 1.0); \"-\" where the product has no price\n"
    "      Each candidate shows its margin to the requirement (requirement minus result,\n"
    "      positive: met), the band that decides, and its reasons or warnings\n"
    "\n"
    "Projects (.zs4):\n"
    "  project show FILE.zs4 [--recalc] [--recompute] [--data DIR]  the project, its lists and\n"
    "      rooms as JSON; --recalc first carries every chain from its start into its room\n"
    "  project recalc FILE.zs4 -o OUT.zs4 [--recompute] [--data DIR] write the recalculated project\n"
    "      --recompute: every component is first computed again as its room panel does, from its\n"
    "      product and its stored inputs; one without its product stays as stored and is named\n"
    "\n"
    "JSON goes to standard output, messages to standard error. Exit codes: 0 success,\n"
    "1 bad input or a failed operation, 2 wrong usage.\n"
    "A value computed outside what its data cover is not refused: the silencer and component\n"
    "results and project show list it under \"warnings\" [{field, text}].\n";

} // namespace

// Only the first occurrence of the long or short name is taken, together with the word after it,
// whatever that word is: "-o --json" yields "--json" as the value. A repeated option therefore
// stays behind for expectEnd to refuse, and an absent one returns a null string.
QString Arguments::takeOption(const QString& name, const QString& shortName)
{
    for (qsizetype i = 0; i < args_.size(); ++i) {
        if (args_[i] != name && (shortName.isEmpty() || args_[i] != shortName))
            continue;
        if (i + 1 >= args_.size())
            throw UsageError(QStringLiteral("option %1 needs a value").arg(name).toStdString());
        const QString value = args_[i + 1];
        args_.remove(i, 2);
        return value;
    }
    return QString();
}

bool Arguments::takeFlag(const QString& name)
{
    // removeOne removes a single occurrence, so "--json --json" leaves one copy and expectEnd then
    // refuses it.
    return args_.removeOne(name);
}

QString Arguments::takePositional(const QString& what)
{
    // Words are scanned in order and the first one not beginning with "--" is removed and
    // returned; a short option such as "-o" counts as a positional, so callers must take their
    // options first.
    for (qsizetype i = 0; i < args_.size(); ++i) {
        if (args_[i].startsWith(QLatin1String("--")))
            continue;
        return args_.takeAt(i);
    }
    throw UsageError(QStringLiteral("missing %1").arg(what).toStdString());
}

void Arguments::expectEnd() const
{
    // Only the first leftover word is named in the message.
    if (!args_.isEmpty())
        throw UsageError(QStringLiteral("unexpected argument \"%1\"").arg(args_.first()).toStdString());
}

void PrintJson(const QJsonObject& object)
{
    // toJson yields UTF-8 bytes, which are written to standard output as they are.
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
}

void PrintError(const QString& message)
{
    // The message is converted to the local 8-bit encoding for the terminal.
    std::fprintf(stderr, "zentrasound-cli: %s\n", message.toLocal8Bit().constData());
}

namespace {

// Model messages go to standard error with the tool's prefix.
class StderrSink : public MessageSink
{
public:
    // Each model message becomes one error line, prefixed like the tool's own errors.
    void ShowMessage(const QString& text) override { PrintError(text); }
};

int Run(QStringList args)
{
    // Only the first word is checked for help: with no words the usage goes to standard error with
    // exit code Usage, with --help or -h to standard output with Ok.
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        std::fputs(UsageText, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? Usage : Ok;
    }
    const QString command = args.takeFirst();
    // silencer, arrangements and component take no subcommand word, so all remaining words go to
    // their options.
    if (command == QLatin1String("silencer")) {
        Arguments options(args);
        return RunSilencerCommand(options);
    }
    if (command == QLatin1String("arrangements")) {
        Arguments options(args);
        return RunArrangementsCommand(options);
    }
    if (command == QLatin1String("component")) {
        Arguments options(args);
        return RunComponentCommand(options);
    }
    // Whatever word comes next becomes the subcommand, even an option: "library --json" gives sub
    // "--json", which the command's handler refuses.
    const QString sub = args.isEmpty() ? QString() : args.takeFirst();
    Arguments rest(args);
    if (command == QLatin1String("library"))
        return RunLibraryCommand(rest, sub);
    if (command == QLatin1String("project"))
        return RunProjectCommand(rest, sub);
    if (command == QLatin1String("select"))
        return RunSelectCommand(rest, sub);
    throw UsageError(QStringLiteral("unknown command \"%1\"").arg(command).toStdString());
}

} // namespace
} // namespace zs::cli

int main(int argc, char** argv)
{
    // QCoreApplication must exist before QCoreApplication::arguments() is called.
    QCoreApplication app(argc, argv);
    zs::cli::StderrSink sink;
    // The sink is set before Run so any message raised during a command reaches standard error; it
    // lives on main's stack until the program ends.
    zs::SetMessageSink(&sink);
    QStringList args = QCoreApplication::arguments();
    // The first entry is the program itself, which no command parses.
    args.removeFirst();
    try {
        return zs::cli::Run(args);
    } catch (const zs::cli::UsageError& e) {
        zs::cli::PrintError(QString::fromStdString(e.what()));
        std::fputs("Try 'zentrasound-cli --help'.\n", stderr);
        return zs::cli::Usage;
    } catch (const std::exception& e) {
        zs::cli::PrintError(QString::fromUtf8(e.what()));
        return zs::cli::Failed;
    }
}
