// library check: the catalogue check of a data folder printed as a table or as JSON.

#include "cli.h"

#include "library/stores.h"
#include "selection/cataloguecheck.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <array>
#include <cstdio>

namespace zs::cli {

namespace {

QString RangeText(const CheckRange& range, int decimals)
{
    if (!range.any)
        return QStringLiteral("-");
    return QStringLiteral("%1 .. %2")
        .arg(range.lowest, 0, 'f', decimals)
        .arg(range.highest, 0, 'f', decimals);
}

QJsonValue RangeJson(const CheckRange& range)
{
    if (!range.any)
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("min"), range.lowest}, {QStringLiteral("max"), range.highest}};
}

void Print(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
}

QString FlagLine(const CheckFlag& flag)
{
    return QStringLiteral("%1  %2 %3 \"%4\": %5")
        .arg(flag.key, flag.className, flag.modelName, flag.productName, flag.Reason());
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
    auto row = [](const QStringList& cells) {
        static const std::array<int, 9> widths{12, 24, 6, 9, 7, 16, 15, 16, 5};
        QString line;
        for (int i = 0; i < cells.size(); ++i) {
            const int width = widths[static_cast<std::size_t>(i)];
            line += i >= 3 ? cells[i].rightJustified(width) : cells[i].leftJustified(width);
            line += QLatin1Char(' ');
        }
        Print(line.trimmed() + QLatin1Char('\n'));
    };
    row({QStringLiteral("library"), QStringLiteral("class"), QStringLiteral("model"),
         QStringLiteral("products"), QStringLiteral("cases"), QStringLiteral("attenuation dB"),
         QStringLiteral("regenerated dB"), QStringLiteral("pressure Pa"), QStringLiteral("flags")});
    int products = 0;
    int cases = 0;
    for (const CheckFamily& f : report.families) {
        row({f.library, f.className, f.modelName, QString::number(f.products), QString::number(f.cases),
             RangeText(f.attenuation, 1), RangeText(f.generation, 0), RangeText(f.pressure, 1),
             QString::number(f.flags)});
        products += f.products;
        cases += f.cases;
    }
    bool notes = false;
    for (const CheckFamily& f : report.families) {
        if (f.note.isEmpty())
            continue;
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
    if (flags.empty()) {
        Print(QStringLiteral("No flags: every value is plausible.\n"));
        return;
    }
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
        o.insert(QStringLiteral("ClassName"), f.className);
        o.insert(QStringLiteral("ModelName"), f.modelName);
        o.insert(QStringLiteral("products"), f.products);
        o.insert(QStringLiteral("cases"), f.cases);
        o.insert(QStringLiteral("attenuation"), RangeJson(f.attenuation));
        o.insert(QStringLiteral("soundgeneration"), RangeJson(f.generation));
        o.insert(QStringLiteral("pressure"), RangeJson(f.pressure));
        o.insert(QStringLiteral("flags"), f.flags);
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
    args.expectEnd();

    const CheckReport report = CheckCatalogue(dataFolder);
    if (json)
        PrintJson(JsonReport(dataFolder, report));
    else
        PrintTable(dataFolder, report);
    return report.Passed() ? Ok : Failed;
}

} // namespace zs::cli
