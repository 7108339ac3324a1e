// The results model over a real search on the demo catalogue: its cells are
// the command-line tool's, its sorting, colours and list switch, and the
// silencer chart of a row.

#include "models/seekresultmodel.h"

#include "acoustics/languagetext.h"
#include "acoustics/levels.h"
#include "acoustics/messagesink.h"
#include "library/hashtable.h"
#include "library/libraryfile.h"
#include "project/current.h"
#include "project/project.h"
#include "project/settings.h"
#include "selection/selectioninput.h"
#include "widgets/spectrumchart.h"

#include "cli/clitest.h"
#include "screenshots.h"
#include "testutil.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineSeries>
#include <QTableView>

#include <gtest/gtest.h>

using namespace zs;

namespace {

// The in-process search and the command-line run read this same folder, so their results can be
// compared cell by cell.
const QString DataFolder = QStringLiteral(ZS_PROGRAM_DIR "/Data");
// These are the same eight bands as input.LwBefore in the fixture, in the comma-separated form of
// the tool's --lwbefore. Both must change together or the cell comparison fails.
const QString LwBefore = QStringLiteral("72,74,73,70,68,65,61,56");
// This value is shared by the fixture's input, the tool's --pressure argument and the colour test.
// That test expects pressure cells red above it and dark green at or below it, so 20.1 is red and
// 20 is green.
constexpr int MaxPressure = 20;
// A per-band requirement some bands of the demo catalogue's candidates lie
// just above.
constexpr WholeSpectrum Required{71, 70, 66, 54, 42, 40, 43, 43};

// Each test gets a fresh settings folder, captured messages, a store read from the demo
// Silencer.dlb, a sound-power selection project made current, and a circular input. Tests change
// input before calling Search.
class SeekResultModelTest : public ::testing::Test
{
protected:
    SeekResultModelTest()
    {
        // Headers and notes are looked up through LanguageText, so the texts must be loaded before
        // any model is built. The destructor loads an empty path to clear them again.
        EXPECT_TRUE(LoadLanguageTexts(DataFolder + QStringLiteral("/kelvalang.txt")));
        ReadLibrary(store, DataFolder + QStringLiteral("/Silencer.dlb"));
        input.Kind = SilencerKind::Circ;
        input.NoiseUnit = QStringLiteral("dB(A)");
        input.FlowUnit = QStringLiteral("l/s");
        input.PressureUnit = QStringLiteral("Pa");
        // These inputs mirror ToolRows' arguments one for one: Circ, 315, 500, MaxPressure, 60 and
        // LwBefore.
        input.LwBefore = WholeSpectrum{72, 74, 73, 70, 68, 65, 61, 56};
        input.LwAfterTotal = 60;
        input.Flow = 500;
        input.MaxPressure = MaxPressure;
        input.Diameter = 315;
    }

    ~SeekResultModelTest() override { LoadLanguageTexts(QString()); }

    // Runs the search and checks that it found both accepted and rejected candidates.
    void Search()
    {
        // Apply must return a false value before Search runs. The search's own bookkeeping then
        // fills the project's Accepted and Rejected lists.
        ASSERT_FALSE(input.Apply(*project));
        const SearchReport report = input.Search(*project, store);
        ASSERT_TRUE(report.Started);
        // More than one accepted and more than one rejected candidate gives the sorting, colour
        // and list-switch tests rows to compare in both lists.
        ASSERT_GT(report.Accepted, 1);
        ASSERT_GT(report.Rejected, 1);
    }

    // The tool's CSV rows for the same inputs, header first.
    std::vector<QStringList> ToolRows(bool rejected) const
    {
        QStringList args{QStringLiteral("select"),
                         QStringLiteral("lw"),
                         QStringLiteral("--csv"),
                         QStringLiteral("--data"),
                         DataFolder,
                         QStringLiteral("--kind"),
                         QStringLiteral("Circ"),
                         QStringLiteral("--diameter"),
                         QStringLiteral("315"),
                         QStringLiteral("--flow"),
                         QStringLiteral("500"),
                         QStringLiteral("--pressure"),
                         QString::number(MaxPressure),
                         QStringLiteral("--lwafter"),
                         QStringLiteral("60"),
                         QStringLiteral("--lwbefore"),
                         LwBefore};
        // --rejected asks the tool for the rejected list, which matches model.SetRejected(true).
        if (rejected)
            args << QStringLiteral("--rejected");
        const test::CliResult r = test::RunCli(args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The first returned row is the header, so tool row r+1 corresponds to model row r.
        return test::ParseCsv(r.out);
    }

    // The column is found through ColumnOf, so the tests don't depend on the model's column order.
    static QString Cell(const SeekResultModel& model, int row, ResultField field, int role = Qt::DisplayRole)
    {
        return model.data(model.index(row, model.ColumnOf(field)), role).toString();
    }

    test::TempFolder folder;
    ScopedSettingsFolder settings{folder.path(QStringLiteral("settings"))};
    CapturedMessages messages;
    tStringHash store{2000};
    std::unique_ptr<VProject> project = NewSelectionProject(SelectionWindow::SoundPower);
    // This is declared after project, so the current-project scope is released before the project
    // it refers to is destroyed.
    ScopedCurrentProject current{*project};
    SelectionInput input;
};

TEST_F(SeekResultModelTest, CellsAreTheToolsNumbers)
{
    Search();
    SeekResultModel model(*project);
    for (const bool rejected : {false, true}) {
        SCOPED_TRACE(rejected ? "rejected" : "accepted");
        model.SetRejected(rejected);
        const std::vector<QStringList> tool = ToolRows(rejected);
        // The tool's output has one header row more than the model has rows. Asserting this stops
        // the loop below from indexing past the tool's rows.
        ASSERT_EQ(static_cast<int>(tool.size()), model.rowCount() + 1);
        const QStringList header = tool.front();
        const auto toolColumn = [&](const char* title) {
            // indexOf gives -1 for a missing title, and the EXPECT names that title.
            const int column = static_cast<int>(header.indexOf(QLatin1String(title)));
            EXPECT_GE(column, 0) << title;
            return column;
        };
        // Only three of the eight bands are checked: the first, the fourth and the last, found by
        // their tool header titles.
        const std::pair<ResultField, int> pairs[] = {{ResultField::Name, toolColumn("Product")},
                                                     {ResultField::Width, toolColumn("Width")},
                                                     {ResultField::Height, toolColumn("Height")},
                                                     {ResultField::Length, toolColumn("Length")},
                                                     {ResultField::Price, toolColumn("Price idx")},
                                                     {ResultField::Pressure, toolColumn("Pa")},
                                                     {ResultField::AfterTotal, toolColumn("After dB(A)")},
                                                     {ResultField::Noise, toolColumn("Noise dB(A)")},
                                                     {ResultField::Margin, toolColumn("Margin")},
                                                     {BandField(0), toolColumn("63")},
                                                     {BandField(3), toolColumn("500")},
                                                     {BandField(7), toolColumn("8k")}};
        for (int row = 0; row < model.rowCount(); ++row) {
            const QStringList& cells = tool[static_cast<std::size_t>(row) + 1];
            // Column 0 of a tool row is the candidate's index. Matching it to RowAt(row).Index
            // requires both lists to come in the same order.
            EXPECT_EQ(QString::number(model.RowAt(row).Index), cells[0]);
            for (const auto& [field, column] : pairs)
                EXPECT_EQ(Cell(model, row, field), cells[column])
                    << "row " << row << " " << header[column].toStdString();
            // Notes are compared only in the rejected list, where they are the tool's last column.
            if (rejected) {
                EXPECT_EQ(Cell(model, row, ResultField::Notes), cells.back());
            }
        }
    }
    // The headers carry the units; numbers are right-aligned, names left.
    EXPECT_EQ(model.headerData(model.ColumnOf(ResultField::Pressure), Qt::Horizontal).toString(),
              QStringLiteral("Pressure drop, Pa"));
    EXPECT_EQ(model.headerData(model.ColumnOf(ResultField::Notes), Qt::Horizontal).toString(),
              QStringLiteral("Reasons"));
    // The alignment is masked, so other flags such as vertical centring don't affect the check.
    EXPECT_EQ(model.data(model.index(0, model.ColumnOf(ResultField::Pressure)), Qt::TextAlignmentRole)
                      .value<Qt::Alignment>() &
                  Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_EQ(model.data(model.index(0, model.ColumnOf(ResultField::Name)), Qt::TextAlignmentRole)
                      .value<Qt::Alignment>() &
                  Qt::AlignLeft,
              Qt::AlignLeft);
    // A rejected row's reasons are its tooltip.
    EXPECT_EQ(Cell(model, 0, ResultField::Pressure, Qt::ToolTipRole),
              model.RowAt(0).Verdict.Reasons.join(QLatin1Char('\n')));

    // The CSV export is what the model shows.
    const std::vector<QStringList> csv = test::ParseCsv(model.Csv().toUtf8());
    ASSERT_EQ(static_cast<int>(csv.size()), model.rowCount() + 1);
    EXPECT_EQ(csv.front().size(), model.columnCount());
    EXPECT_EQ(csv.front()[0], LanguageText(12950));
    const int last = model.rowCount() - 1;
    for (int column = 0; column < model.columnCount(); ++column)
        EXPECT_EQ(csv.back()[column], model.data(model.index(last, column)).toString());
}

TEST_F(SeekResultModelTest, SortsNumbersWithDashesLastAndTiesInListOrder)
{
    Search();
    // Mix in the rectangular candidates of a second search: circular ones have no width.
    auto rect = NewSelectionProject(SelectionWindow::SoundPower);
    {
        ScopedCurrentProject other(*rect);
        // The copy keeps the fixture's input circular for the rest of the test.
        SelectionInput r = input;
        r.Kind = SilencerKind::Rect;
        r.Flow = 2000;
        r.MaxPressure = 100;
        ASSERT_FALSE(r.Apply(*rect));
        ASSERT_GT(r.Search(*rect, store).Accepted, 1);
    }
    // The circular count is taken before the merge. Take(0) then moves every rectangular candidate
    // behind the circular ones in the project's Accepted list.
    const int circular = project->Accepted.Count();
    while (rect->Accepted.Count() > 0)
        project->Accepted.Append(rect->Accepted.Take(0));
    SeekResultModel model(*project);
    // The window's order: widest first, circular ones last in list order.
    const int width = model.ColumnOf(ResultField::Width);
    // Rows without a width must come after all rows that have one, in either sort order. Among
    // themselves, and among equal widths, rows keep ascending Index, which is list order. Rows
    // with different widths follow the requested order.
    const auto check = [&](Qt::SortOrder order) {
        SCOPED_TRACE(order == Qt::AscendingOrder ? "ascending" : "descending");
        for (int row = 1; row < model.rowCount(); ++row) {
            const ResultRow& a = model.RowAt(row - 1);
            const ResultRow& b = model.RowAt(row);
            if (!b.Width) {
                if (!a.Width) {
                    EXPECT_LT(a.Index, b.Index);
                }
                continue;
            }
            ASSERT_TRUE(a.Width) << "a \"-\" before a number at row " << row;
            if (*a.Width == *b.Width) {
                EXPECT_LT(a.Index, b.Index);
            } else {
                EXPECT_EQ(*a.Width < *b.Width, order == Qt::AscendingOrder);
            }
        }
        EXPECT_FALSE(model.RowAt(model.rowCount() - 1).Width);
        // The circular candidates sit at the end and started the merged list. With 5 circular rows
        // among 12, row 12 − 5 = 7 must be the candidate with Index 0.
        EXPECT_EQ(model.RowAt(model.rowCount() - circular).Index, 0);
    };
    // No sort has been called yet, so this checks the model's initial order, widest first.
    check(Qt::DescendingOrder);
    model.sort(width, Qt::AscendingOrder);
    check(Qt::AscendingOrder);
    model.sort(width, Qt::DescendingOrder);
    check(Qt::DescendingOrder);

    // Prices by value, not as text ("10.0" after "9.0"); the sort role is the raw value.
    const int price = model.ColumnOf(ResultField::Price);
    model.sort(price, Qt::AscendingOrder);
    for (int row = 1; row < model.rowCount(); ++row) {
        const QVariant a = model.data(model.index(row - 1, price), SeekResultModel::SortRole);
        const QVariant b = model.data(model.index(row, price), SeekResultModel::SortRole);
        // The comparison uses SortRole, so text formatting can't affect it. A row whose sort value
        // is invalid is not compared.
        if (b.isValid()) {
            EXPECT_LE(a.toDouble(), b.toDouble());
        }
    }
}

TEST_F(SeekResultModelTest, ColoursJudgeTheUnroundedValues)
{
    // The total requirement is removed so the verdict judges each band against Required instead.
    input.LwAfterTotal.reset();
    input.LwAfterBands = Required;
    Search();
    SeekResultModel model(*project);
    // The rejected list is the one that holds bands above their requirement.
    model.SetRejected(true);
    // A band whose Lw after rounds to its requirement but lies above it is red.
    bool sawRoundedOver = false;
    for (int row = 0; row < model.rowCount(); ++row)
        for (int k = 0; k < BandCount; ++k) {
            const double after = model.RowAt(row).LwAfter[static_cast<std::size_t>(k)];
            const QVariant colour =
                model.data(model.index(row, model.ColumnOf(BandField(k))), Qt::ForegroundRole);
            const int required = Required[static_cast<std::size_t>(k)];
            // A band is red exactly when its unrounded Lw after is above the requirement. A value
            // of 43.4 against 43 is red even though it shows as 43.
            EXPECT_EQ(colour.isValid() && colour.value<QBrush>().color() == Qt::red, after > required)
                << "row " << row << " band " << k << " " << after;
            // This condition must occur at least once. Otherwise the loop could pass even if the
            // colours were judged on the rounded values.
            sawRoundedOver = sawRoundedOver || (after > required && RoundHalfEven(after) == required);
        }
    EXPECT_TRUE(sawRoundedOver);
    // The pressure is red over the maximum, green within it.
    const int pressure = model.ColumnOf(ResultField::Pressure);
    // Both lists are checked, because the pressure colour depends only on the row's pressure and
    // MaxPressure.
    for (const bool rejected : {true, false}) {
        model.SetRejected(rejected);
        for (int row = 0; row < model.rowCount(); ++row) {
            const QColor colour =
                model.data(model.index(row, pressure), Qt::ForegroundRole).value<QBrush>().color();
            EXPECT_EQ(colour,
                      model.RowAt(row).Pressure > MaxPressure ? QColor(Qt::red) : QColor(Qt::darkGreen));
        }
    }
    // The band display changes the band columns, not the marks.
    model.SetBandDisplay(BandDisplay::Attenuation);
    EXPECT_EQ(Cell(model, 0, BandField(2)), QString::number(RoundHalfEven(model.RowAt(0).Attenuation[2])));
}

TEST_F(SeekResultModelTest, SwitchShowsTheOtherList)
{
    Search();
    SeekResultModel model(*project);
    // A new model starts on the accepted list, where the Notes column is titled "Warnings".
    EXPECT_EQ(model.rowCount(), project->Accepted.Count());
    EXPECT_EQ(model.headerData(model.ColumnOf(ResultField::Notes), Qt::Horizontal).toString(),
              QStringLiteral("Warnings"));
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_TRUE(model.RowAt(row).Verdict.Accepted);
    model.SetRejected(true);
    EXPECT_EQ(model.rowCount(), project->Rejected.Count());
    for (int row = 0; row < model.rowCount(); ++row) {
        EXPECT_FALSE(model.RowAt(row).Verdict.Accepted);
        // Every rejected row must give at least one reason.
        EXPECT_FALSE(Cell(model, row, ResultField::Notes).isEmpty());
    }
}

TEST_F(SeekResultModelTest, ChartShowsARowAndMarksTheDecidingBand)
{
    Search();
    SeekResultModel model(*project);
    model.SetRejected(true);

    // The layout and both views are parented to window, which deletes them when the test ends.
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* table = new QTableView;
    table->setModel(&model);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* chart = new SpectrumChart;
    layout->addWidget(table, 3);
    layout->addWidget(chart, 2);
    window.resize(1280, 560);

    // Row 0 is a rejected row, and its spectra include a requirement curve because a total
    // requirement is set.
    const SilencerSpectra spectra = model.Spectra(0);
    const SilencerCurveNames names{LanguageText(12400), LanguageText(3660), LanguageText(13070),
                                   LanguageText(12440), QStringLiteral("Requirement")};
    chart->ShowSilencer(spectra, names);
    const QList<QLineSeries*> curves = chart->Curves();
    // The five curves come in the order LwBefore, Attenuation, Noise, LwAfter and Requirement, the
    // same order as expected[].
    ASSERT_EQ(curves.size(), 5);
    const RealSpectrum* expected[] = {&spectra.LwBefore, &spectra.Attenuation, &spectra.Noise,
                                      &spectra.LwAfter, &*spectra.Requirement};
    for (int c = 0; c < curves.size(); ++c) {
        ASSERT_EQ(curves[c]->count(), BandCount);
        for (int k = 0; k < BandCount; ++k)
            EXPECT_DOUBLE_EQ(curves[c]->at(k).y(), (*expected[c])[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(curves[3]->name(), LanguageText(12440));
    // The band the chart marks is the verdict's GoverningBand for that row.
    EXPECT_EQ(chart->MarkedBand(), model.RowAt(0).Verdict.GoverningBand);
    // With a total requirement the requirement curve is where each band meets the total's margin.
    const int k = chart->MarkedBand();
    EXPECT_NEAR((*spectra.Requirement)[static_cast<std::size_t>(k)] -
                    spectra.LwAfter[static_cast<std::size_t>(k)],
                model.RowAt(0).Verdict.Margin[static_cast<std::size_t>(k)], 1e-9);

    // The window is shown and a row selected so the screenshot has a highlighted row.
    window.show();
    table->selectRow(0);
    test::SaveScreenshot(window, QStringLiteral("seekresult_table_chart"));

    // Showing another silencer replaces the curves; Clear drops the mark.
    SilencerSpectra plain = spectra;
    // Without a requirement only four curves are drawn. A DecidingBand of -1 leaves no band
    // marked.
    plain.Requirement.reset();
    plain.DecidingBand = -1;
    chart->ShowSilencer(plain, names);
    EXPECT_EQ(chart->Curves().size(), 4);
    EXPECT_EQ(chart->MarkedBand(), -1);
}

} // namespace
