// zentrasound-cli: the program's calculations and files for scripts.

#include "cli.h"

#include "acoustics/messagesink.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace zs::cli {

namespace {

const char* const UsageText =
    "Usage: zentrasound-cli COMMAND [SUBCOMMAND] [OPTIONS]\n"
    "\n"
    "Product libraries (.dlb):\n"
    "  library dump FILE.dlb [--capacity N]   every record as JSON, with the store's key order\n"
    "  library build SOURCE.json -o FILE.dlb  write a library from the JSON form of 'dump'\n"
    "  library list FILE.dlb [--json]         the products in the order the program lists them\n"
    "\n"
    "Silencers:\n"
    "  silencer --product KEY [--flow Q] [--diameter D] [--length L] [--lwbefore a,b,c,d,e,f,g,h]\n"
    "           [--unit dB(A)|dB(C)|NR|NC] [--mode N] [--system 1|2] [--data DIR]\n"
    "      one silencer of DIR/Silencer.dlb computed as the selection does: KEY is a\n"
    "      product key or a unique product number, Q the flow in l/s, D the connection\n"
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
    "  arrangements --product KEY --width W [--data DIR]\n"
    "      the baffle arrangements a rectangular product offers for width W, in order\n"
    "\n"
    "Duct-system components:\n"
    "  component FILE.json [--data DIR]\n"
    "      one duct part, tee, damper, box, fan, own component, diffuser or hood computed as\n"
    "      the room window does; FILE holds \"classtype\" and the values under the keys of its\n"
    "      project-file element, \"hkey\" for a product of DIR's libraries, optional \"lwbefore\"\n"
    "      and \"context\" {calcmode 2|5, system 1|2, unit, placement Q}\n"
    "\n"
    "Projects (.zs4):\n"
    "  project show FILE.zs4 [--recalc] [--data DIR]  the project, its lists and rooms as JSON;\n"
    "      --recalc first carries every chain from its start into its room\n"
    "  project recalc FILE.zs4 -o OUT.zs4 [--data DIR] write the recalculated project\n"
    "\n"
    "JSON goes to standard output, messages to standard error. Exit codes: 0 success,\n"
    "1 bad input or a failed operation, 2 wrong usage.\n";

} // namespace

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
    return args_.removeOne(name);
}

QString Arguments::takePositional(const QString& what)
{
    for (qsizetype i = 0; i < args_.size(); ++i) {
        if (args_[i].startsWith(QLatin1String("--")))
            continue;
        return args_.takeAt(i);
    }
    throw UsageError(QStringLiteral("missing %1").arg(what).toStdString());
}

void Arguments::expectEnd() const
{
    if (!args_.isEmpty())
        throw UsageError(QStringLiteral("unexpected argument \"%1\"").arg(args_.first()).toStdString());
}

void PrintJson(const QJsonObject& object)
{
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
}

void PrintError(const QString& message)
{
    std::fprintf(stderr, "zentrasound-cli: %s\n", message.toLocal8Bit().constData());
}

namespace {

// Model messages go to standard error with the tool's prefix.
class StderrSink : public MessageSink
{
public:
    void ShowMessage(const QString& text) override { PrintError(text); }
};

int Run(QStringList args)
{
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        std::fputs(UsageText, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? Usage : Ok;
    }
    const QString command = args.takeFirst();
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
    const QString sub = args.isEmpty() ? QString() : args.takeFirst();
    Arguments rest(args);
    if (command == QLatin1String("library"))
        return RunLibraryCommand(rest, sub);
    if (command == QLatin1String("project"))
        return RunProjectCommand(rest, sub);
    throw UsageError(QStringLiteral("unknown command \"%1\"").arg(command).toStdString());
}

} // namespace
} // namespace zs::cli

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    zs::cli::StderrSink sink;
    zs::SetMessageSink(&sink);
    QStringList args = QCoreApplication::arguments();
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
