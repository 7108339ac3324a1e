// library check: the catalogue check of a data folder printed as a table or as JSON.

#include "cli.h"
#include "table.h"

#include "library/stores.h"
#include "selection/cataloguecheck.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

namespace zs::cli {

namespace {

QString RangeText(const CheckRange& range, int decimals)
{
    // A range with no values prints as a dash; otherwise lowest 2.34 and highest 18 with 1 decimal
    // give "2.3 .. 18.0".
    if (!range.any)
        return QStringLiteral("-");
    return QStringLiteral("%1 .. %2")
        .arg(range.lowest, 0, 'f', decimals)
        .arg(range.highest, 0, 'f', decimals);
}

QJsonValue RangeJson(const CheckRange& range)
{
    // An empty range becomes JSON null rather than an object, so readers of the report must allow
    // for null.
    if (!range.any)
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("min"), range.lowest}, {QStringLiteral("max"), range.highest}};
}

void Print(const QString& text)
{
    // Converts to the local 8-bit encoding and writes to standard output with no newline added;
    // callers include their own.
    std::fputs(text.toLocal8Bit().constData(), stdout);
}

QString FlagLine(const CheckFlag& flag)
{
    // Produces the key, class, model, quoted product name and the flag's reason on one line.
    return QStringLiteral("%1  %2 %3 \"%4\": %5")
        .arg(flag.key, flag.className, flag.modelName, flag.productName, flag.Reason());
}

// The families as a table, a line each.
TextTable FamilyTable(const CheckReport& report)
{
    // The same table serves both the plain text report and the --csv output, so its column titles
    // are also the CSV header names.
    TextTable table({{QStringLiteral("library"), 12, true},
                     {QStringLiteral("class"), 24, true},
                     {QStringLiteral("model"), 6, true},
                     {QStringLiteral("products"), 9},
                     {QStringLiteral("cases"), 7},
                     {QStringLiteral("attenuation dB"), 16},
                     {QStringLiteral("regenerated dB"), 15},
                     {QStringLiteral("pressure Pa"), 16},
                     {QStringLiteral("flags"), 5}});
    // Adds one row per family in report order; attenuation and pressure ranges get one decimal,
    // regenerated ranges none.
    for (const CheckFamily& f : report.families)
        table.AddRow({f.library, f.className, f.modelName, QString::number(f.products),
                      QString::number(f.cases), RangeText(f.attenuation, 1), RangeText(f.generation, 0),
                      RangeText(f.pressure, 1), QString::number(f.flags)});
    return table;
}

void PrintTable(const QString& dataFolder, const CheckReport& report)
{
    Print(QStringLiteral("Catalogue check of %1\n").arg(QDir::toNativeSeparators(dataFolder)));
    for (const QString& file : report.notChecked)
        Print(QStringLiteral("  %1 is not there: not checked\n").arg(file));
    Print(QStringLiteral("Reference conditions:\n"));
    for (const QString& line : CheckConditions())
        Print(QStringLiteral("  - %1\n").arg(line));
    Print(QStringLiteral("\n"));
    Print(FamilyTable(report).Text());
    // Totals over all families, flagged or not, for the closing summary line.
    int products = 0;
    int cases = 0;
    for (const CheckFamily& f : report.families) {
        products += f.products;
        cases += f.cases;
    }
    bool notes = false;
    for (const CheckFamily& f : report.families) {
        if (f.note.isEmpty())
            continue;
        // The Notes heading is printed once, before the first family with a note, and not at all
        // when no family has one.
        if (!notes)
            Print(QStringLiteral("\nNotes:\n"));
        notes = true;
        Print(QStringLiteral("  %1 %2 %3: %4\n").arg(f.library, f.className, f.modelName, f.note));
    }
    const std::vector<CheckFlag>& flags = report.flags;
    Print(QStringLiteral("\n%1 families, %2 products, %3 cases computed.\n")
              .arg(report.families.size())
              .arg(products)
              .arg(cases));
    // With no flags the printout ends here; the exit code is taken separately from
    // report.Passed().
    if (flags.empty()) {
        Print(QStringLiteral("No flags: every value is plausible.\n"));
        return;
    }
    // Picks the plural: one flag prints "1 flag:", three print "3 flags:".
    Print(QStringLiteral("%1 flag%2:\n").arg(flags.size()).arg(flags.size() == 1 ? "" : "s"));
    for (const CheckFlag& flag : flags)
        Print(QStringLiteral("  %1: %2\n").arg(flag.library, FlagLine(flag)));
}

QJsonObject JsonReport(const QString& dataFolder, const CheckReport& report)
{
    QJsonArray families;
    for (const CheckFamily& f : report.families) {
        QJsonObject o;
        o.insert(QStringLiteral("library"), f.library);
        // These key spellings, capitals included, are the --json output format; renaming them
        // changes what its readers see.
        o.insert(QStringLiteral("ClassName"), f.className);
        o.insert(QStringLiteral("ModelName"), f.modelName);
        o.insert(QStringLiteral("products"), f.products);
        o.insert(QStringLiteral("cases"), f.cases);
        o.insert(QStringLiteral("attenuation"), RangeJson(f.attenuation));
        o.insert(QStringLiteral("soundgeneration"), RangeJson(f.generation));
        o.insert(QStringLiteral("pressure"), RangeJson(f.pressure));
        o.insert(QStringLiteral("flags"), f.flags);
        // The note key is present only for families that have a note.
        if (!f.note.isEmpty())
            o.insert(QStringLiteral("note"), f.note);
        families.append(o);
    }
    QJsonArray flags;
    for (const CheckFlag& flag : report.flags) {
        QJsonObject o;
        o.insert(QStringLiteral("library"), flag.library);
        o.insert(QStringLiteral("key"), flag.key);
        o.insert(QStringLiteral("ClassName"), flag.className);
        o.insert(QStringLiteral("ModelName"), flag.modelName);
        o.insert(QStringLiteral("ProductName"), flag.productName);
        // The check is written by name next to the human-readable reason.
        o.insert(QStringLiteral("check"), CheckProblemName(flag.problem));
        o.insert(QStringLiteral("reason"), flag.Reason());
        o.insert(QStringLiteral("cases"), flag.cases);
        flags.append(o);
    }
    QJsonObject result;
    result.insert(QStringLiteral("dataFolder"), dataFolder);
    result.insert(QStringLiteral("notChecked"), QJsonArray::fromStringList(report.notChecked));
    result.insert(QStringLiteral("conditions"), QJsonArray::fromStringList(CheckConditions()));
    result.insert(QStringLiteral("families"), families);
    result.insert(QStringLiteral("flags"), flags);
    // passed mirrors report.Passed(), the same value that decides the exit code.
    result.insert(QStringLiteral("passed"), report.Passed());
    return result;
}

} // namespace

int RunLibraryCheck(Arguments& args)
{
    QString dataFolder = args.takeOption(QStringLiteral("--data"));
    if (dataFolder.isEmpty())
        dataFolder = DefaultDataFolder();
    const bool json = args.takeFlag(QStringLiteral("--json"));
    const bool csv = args.takeFlag(QStringLiteral("--csv"));
    // Runs after both flags are taken, so any other leftover argument is refused before the
    // catalogue is read.
    args.expectEnd();
    // --json and --csv exclude each other; giving both is a usage error, which exits with 2.
    if (json && csv)
        throw UsageError("give either --json or --csv");

    const CheckReport report = CheckCatalogue(dataFolder);
    // JSON prints the full report; CSV prints only the family table, without conditions, notes or
    // flags; the default prints the table with everything around it.
    if (json)
        PrintJson(JsonReport(dataFolder, report));
    else if (csv)
        FamilyTable(report).Print(true);
    else
        PrintTable(dataFolder, report);
    // Returns Failed (1) when the report does not pass, whatever the output format.
    return report.Passed() ? Ok : Failed;
}

} // namespace zs::cli
