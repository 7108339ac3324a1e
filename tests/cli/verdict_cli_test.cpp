// zentrasound-cli select: each candidate's margin, deciding band, reasons and
// warnings, and --strict, on a small catalogue written by the test.

#include "clitest.h"

#include "library/libraryfile.h"

#include "core/selection/selectionfixture.h"
#include "testutil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace zs;
using namespace zs::test;

namespace {

// 70 dB in all eight bands before the silencer.
const QStringList FlatLw{QStringLiteral("--lwbefore"), QStringLiteral("70,70,70,70,70,70,70,70")};
// The sized family at 2000 l/s, loud where its baffles work, 65 dB(A) required.
const QStringList SizedRectSearch{QStringLiteral("--kind"),     QStringLiteral("Rect"),
                                  QStringLiteral("--flow"),     QStringLiteral("2000"),
                                  QStringLiteral("--pressure"), QStringLiteral("100"),
                                  QStringLiteral("--lwafter"),  QStringLiteral("65"),
                                  QStringLiteral("--lwbefore"), QStringLiteral("50,55,60,65,80,82,80,75")};

class VerdictCliTest : public ::testing::Test
{
protected:
    TempFolder data;

    // A measured circular silencer with 20 dB in every band (40 Pa at 200 l/s)
    // and the sized rectangular family with flow noise loud enough to count.
    void SetUp() override
    {
        const VHashProduct measured = Measured(20001, 315, 900, 20);
        VHashProduct sized = SizedRect();
        // Adds 18 dB to each intercept in place, through the reference.
        for (double& intercept : sized.CalcData.SizedGenerationRows[1])
            intercept += 18;
        // Both products go into one library file under the name the selection reads.
        data.write(QLatin1String(SilencerFileName), WriteLibraryRecords({&measured, &sized}));
    }

    // The two prepends put "select" first and the window name second, giving `select <sub> args…
    // --data <folder>`.
    CliResult Select(const QString& sub, QStringList args) const
    {
        args.prepend(sub);
        args.prepend(QStringLiteral("select"));
        args << QStringLiteral("--data") << data.root();
        return RunCli(args);
    }

    // Both lists of a JSON run, each candidate with whether it was accepted.
    static std::vector<std::pair<QJsonObject, bool>> Candidates(const CliResult& r)
    {
        const QJsonObject json = QJsonDocument::fromJson(r.out).object();
        std::vector<std::pair<QJsonObject, bool>> all;
        for (const bool accepted : {true, false})
            for (const QJsonValue& v :
                 json.value(accepted ? QStringLiteral("accepted") : QStringLiteral("rejected")).toArray())
                all.emplace_back(v.toObject(), accepted);
        return all;
    }

    // Elements that are not strings become empty strings.
    static QStringList Texts(const QJsonValue& array)
    {
        QStringList texts;
        for (const QJsonValue& v : array.toArray())
            texts << v.toString();
        return texts;
    }
};

TEST_F(VerdictCliTest, JsonExplainsEveryCandidate)
{
    const QStringList circular{QStringLiteral("--json"), QStringLiteral("--diameter"), QStringLiteral("315"),
                               QStringLiteral("--flow"), QStringLiteral("200")};
    // The measured product drops 40 Pa at 200 l/s, so a 30 Pa limit adds a pressure reason next to
    // the 40 dB(A) total.
    const CliResult rejected =
        Select(QStringLiteral("lw"), circular + FlatLw +
                                         QStringList{QStringLiteral("--pressure"), QStringLiteral("30"),
                                                     QStringLiteral("--lwafter"), QStringLiteral("40")});
    ASSERT_EQ(rejected.exitCode, 0) << rejected.err.toStdString();
    const auto candidates = Candidates(rejected);
    // Only the measured circular product matches a 315 mm search.
    ASSERT_EQ(candidates.size(), 1u);
    const QJsonObject c = candidates[0].first;
    EXPECT_FALSE(candidates[0].second);
    const QStringList reasons = Texts(c.value(QStringLiteral("reasons")));
    ASSERT_EQ(reasons.size(), 2) << reasons.join(u'|').toStdString();
    const int total = c.value(QStringLiteral("sumlwafter")).toInt();
    EXPECT_EQ(reasons[0], QStringLiteral("total %1 dB(A), %2 dB over 40 dB(A)").arg(total).arg(total - 40));
    EXPECT_EQ(reasons[1], QStringLiteral("pressure drop 40 Pa, 10 Pa over 30 Pa"));
    // The margin is the limit minus the total, so it is negative by exactly the excess named in
    // the first reason.
    EXPECT_DOUBLE_EQ(c.value(QStringLiteral("totalMargin")).toDouble(), 40 - total);
    const QJsonArray margin = c.value(QStringLiteral("margin")).toArray();
    ASSERT_EQ(margin.size(), 8);
    for (const QJsonValue& m : margin)
        EXPECT_TRUE(m.isDouble());
    // The loudest band A-weighted decides a total.
    EXPECT_EQ(c.value(QStringLiteral("governingBand")).toString(), QStringLiteral("2k"));
    EXPECT_TRUE(c.value(QStringLiteral("warnings")).isArray());

    // In the attenuation window there is no total.
    const CliResult attenuation =
        Select(QStringLiteral("att"),
               circular + QStringList{QStringLiteral("--reqatt"), QStringLiteral("0,0,0,25,0,0,0,0")});
    ASSERT_EQ(attenuation.exitCode, 0) << attenuation.err.toStdString();
    const QJsonObject a = Candidates(attenuation).at(0).first;
    EXPECT_FALSE(a.contains(QStringLiteral("totalMargin")));
    EXPECT_EQ(Texts(a.value(QStringLiteral("reasons"))),
              QStringList{QStringLiteral("attenuation 500 Hz 5 dB short")});
    EXPECT_EQ(a.value(QStringLiteral("governingBand")).toString(), QStringLiteral("500"));
    EXPECT_EQ(a.value(QStringLiteral("margin")).toArray().at(3).toDouble(), -5);
}

// Without --strict a sized silencer that misses with its flow noise is kept
// with a warning; with it only those that meet the requirement are kept.
TEST_F(VerdictCliTest, StrictKeepsOnlySizedSilencersThatMeetTheRequirement)
{
    const CliResult loose =
        Select(QStringLiteral("lw"), SizedRectSearch + QStringList{QStringLiteral("--json")});
    ASSERT_EQ(loose.exitCode, 0) << loose.err.toStdString();
    int warned = 0;
    // In every run a candidate has no reasons exactly when it is accepted.
    for (const auto& [c, accepted] : Candidates(loose)) {
        EXPECT_EQ(Texts(c.value(QStringLiteral("reasons"))).isEmpty(), accepted);
        const QStringList warnings =
            Texts(c.value(QStringLiteral("warnings"))).filter(QStringLiteral("gap sized without flow noise"));
        // Only accepted candidates carrying the flow-noise warning are examined; the rest are
        // skipped.
        if (!accepted || warnings.isEmpty())
            continue;
        ++warned;
        EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("gap sized without flow noise: with it total ")))
            << warnings[0].toStdString();
        // Such a candidate is kept even though its total with flow noise misses the requirement.
        EXPECT_LT(c.value(QStringLiteral("totalMargin")).toDouble(), 0);
    }
    // At least one candidate must show this, or the strict run below would prove nothing.
    EXPECT_GT(warned, 0);

    const CliResult strict =
        Select(QStringLiteral("lw"),
               SizedRectSearch + QStringList{QStringLiteral("--json"), QStringLiteral("--strict")});
    ASSERT_EQ(strict.exitCode, 0) << strict.err.toStdString();
    int kept = 0;
    for (const auto& [c, accepted] : Candidates(strict)) {
        EXPECT_EQ(Texts(c.value(QStringLiteral("reasons"))).isEmpty(), accepted);
        if (!accepted)
            continue;
        ++kept;
        EXPECT_TRUE(Texts(c.value(QStringLiteral("warnings")))
                        .filter(QStringLiteral("gap sized without flow noise"))
                        .isEmpty());
        // Under `--strict` every kept candidate meets the 65 dB(A) total with flow noise included.
        EXPECT_GE(c.value(QStringLiteral("totalMargin")).toDouble(), 0);
        EXPECT_LE(c.value(QStringLiteral("sumlwafter")).toDouble(), 65);
    }
    EXPECT_GT(kept, 0);
}

TEST_F(VerdictCliTest, TableShowsMarginsReasonsAndWarnings)
{
    // With 99 dB(A) allowed only the 30 Pa limit fails. `--rejected` lists the candidate, so its
    // row ends with that single reason.
    const CliResult rejected =
        Select(QStringLiteral("lw"), FlatLw + QStringList{QStringLiteral("--diameter"), QStringLiteral("315"),
                                                          QStringLiteral("--flow"), QStringLiteral("200"),
                                                          QStringLiteral("--pressure"), QStringLiteral("30"),
                                                          QStringLiteral("--lwafter"), QStringLiteral("99"),
                                                          QStringLiteral("--rejected")});
    ASSERT_EQ(rejected.exitCode, 0) << rejected.err.toStdString();
    const QList<QByteArray> lines = rejected.out.split('\n');
    ASSERT_GE(lines.size(), 3);
    // The second line is the column header; the first data row follows it.
    EXPECT_TRUE(lines[1].contains(" Margin Band ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(" Reasons")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(" pressure drop 40 Pa, 10 Pa over 30 Pa")) << lines[2].toStdString();

    // Without `--json` the accepted table gains a Warnings column, and each warning is marked with
    // " ! ".
    const CliResult accepted = Select(QStringLiteral("lw"), SizedRectSearch);
    ASSERT_EQ(accepted.exitCode, 0) << accepted.err.toStdString();
    EXPECT_TRUE(accepted.out.split('\n')[1].endsWith(" Warnings"));
    EXPECT_TRUE(accepted.out.contains(" ! gap sized without flow noise: with it total "))
        << accepted.out.toStdString();
}

TEST_F(VerdictCliTest, SizingSearchRefusesWidthAndHeight)
{
    // Either dimension alone is refused as a usage error (exit code 2), with nothing printed to
    // standard output.
    for (const char* option : {"--width", "--height"}) {
        const CliResult r =
            Select(QStringLiteral("lw"),
                   SizedRectSearch + QStringList{QLatin1String(option), QStringLiteral("600")});
        EXPECT_EQ(r.exitCode, 2) << option;
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(QStringLiteral("have no effect on 'select lw --kind Rect'")))
            << r.err.toStdString();
    }
}

} // namespace
