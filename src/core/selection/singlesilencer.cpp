/*
 * Checks and computes one silencer that the user picked by hand from the catalogue. Validate()
 * checks the inputs on their own and returns the first problem found. ChoiceFor then checks them
 * against the product. It takes the circular or the rectangular path, settles the connection
 * diameter or the baffles, and checks that the air can pass. Compute runs both checks and touches
 * the project only after they pass. It then computes the silencer with the silencercalc helpers
 * and ends with the requirement test and the text.
 */
#include "selection/singlesilencer.h"

#include "acoustics/levels.h"
#include "components/circsilencer.h"
#include "components/rectsilencer.h"
#include "library/product.h"
#include "library/productqueries.h"
#include "project/project.h"
#include "selection/silencercalc.h"

#include <algorithm>

namespace zs {

namespace {

// What the inputs come to for a product: its baffles (rectangular) or its
// connection diameter (circular), or the problem.
struct Choice
{
    // These are used only when Problem is empty; a refusal leaves them at their defaults.
    VCodeObj Baffles;
    int Diameter = 0;
    std::optional<InputProblem> Problem;
};

// A refused choice that carries nothing but the problem.
Choice Refuse(const QString& field, const QString& message)
{
    Choice choice;
    choice.Problem = RefusedInput(field, message);
    return choice;
}

bool IsBend(const VHashProduct& product)
{
    // Both bend classes need a second leg, and no other class accepts one.
    return product.ClassName == QLatin1String("VRectBendSilencer") ||
           product.ClassName == QLatin1String("VRectBendOffsetSilencer");
}

bool AnyRectangularInput(const SingleSilencerInput& in)
{
    // An optional counts when it is set, RoundInlet only when true; any of these with a circular
    // product is refused.
    return in.Width || in.Height || in.Length2 || in.Arrangement || in.Baffles || in.Thickness ||
           in.PaFactor || in.RoundInlet || in.Gap || in.Requirement || in.RequiredAttenuation;
}

QString ArrangementNames(const VCodeList& list)
{
    QStringList names;
    for (const VCodeObj& a : list)
        names.append(QStringLiteral("\"%1\"").arg(a.name));
    return names.join(QStringLiteral(", "));
}

// The baffles: an arrangement the product offers for the width, or a count
// and thickness of one's own (named after the arrangement that matches them).
Choice BaffleChoice(const SingleSilencerInput& in, const VHashProduct& product)
{
    const QString name = ProductKey(product);
    // RectangularChoice refuses a missing width before it calls here.
    const int width = *in.Width;
    const VCodeList arrangements = ArrangementsOf(product, width);
    Choice choice;
    // A named arrangement must be one of those built for this width; its count and thickness come
    // with it.
    if (in.Arrangement) {
        const auto it = std::find_if(arrangements.begin(), arrangements.end(),
                                     [&](const VCodeObj& a) { return a.name == *in.Arrangement; });
        if (it == arrangements.end())
            return Refuse(
                QStringLiteral("CmbRectType"),
                arrangements.empty()
                    ? QStringLiteral("product \"%1\" offers no arrangement for width %2").arg(name).arg(width)
                    : QStringLiteral("product \"%1\" offers no arrangement \"%2\" for width %3; it offers %4")
                          .arg(name, *in.Arrangement)
                          .arg(width)
                          .arg(ArrangementNames(arrangements)));
        choice.Baffles = *it;
    } else if (in.Baffles) {
        choice.Baffles.count = *in.Baffles;
        // Without --thickness the product's baffle thickness is used, rounded to whole
        // millimetres; a product without one ends at 0 and is refused.
        choice.Baffles.thickness = in.Thickness.value_or(RoundHalfEven(product.BaffleThickness));
        if (choice.Baffles.thickness <= 0)
            return Refuse(
                QStringLiteral("CmBaffleInfo"),
                QStringLiteral("product \"%1\" has no baffle thickness; give --thickness T").arg(name));
        // An own count and thickness take the name of a matching arrangement; when none matches,
        // no name is set here.
        const auto it = std::find_if(arrangements.begin(), arrangements.end(), [&](const VCodeObj& a) {
            return a.count == choice.Baffles.count && a.thickness == choice.Baffles.thickness;
        });
        if (it != arrangements.end())
            choice.Baffles.name = it->name;
    } else {
        return Refuse(QStringLiteral("CmbRectType"),
                      QStringLiteral("give the baffles of product \"%1\" with --arrangement CODE (see "
                                     "'zentrasound-cli arrangements') or --baffles N [--thickness T]")
                          .arg(name));
    }
    return choice;
}

Choice RectangularChoice(const SingleSilencerInput& in, const VHashProduct& product)
{
    const QString name = ProductKey(product);
    // The checks run in a fixed order: a diameter first, then the size, then the legs, then the
    // gap.
    if (in.Diameter)
        return Refuse(QStringLiteral("d_ind"), QStringLiteral("--diameter is for circular silencers; product "
                                                              "\"%1\" is a %2")
                                                   .arg(name, product.ClassName));
    if (!in.Width || !in.Height)
        return Refuse(
            in.Width ? QStringLiteral("EditRectHeight") : QStringLiteral("EditRectWidth"),
            QStringLiteral("product \"%1\" is a %2; give its size with --width W and --height H (mm)")
                .arg(name, product.ClassName));
    const bool bend = IsBend(product);
    if (bend && (!in.Length || !in.Length2))
        return Refuse(
            in.Length ? QStringLiteral("CmbLenL2") : QStringLiteral("CmbLenL1"),
            QStringLiteral("product \"%1\" is a bend; give both legs with --length L1 and --length2 L2")
                .arg(name));
    if (!bend && in.Length2)
        return Refuse(QStringLiteral("CmbLenL2"),
                      QStringLiteral("--length2 is the second leg of a bend; product \"%1\" is a %2")
                          .arg(name, product.ClassName));

    // The sized family's gap: fixed, or sized to the requirement.
    const bool sized = IsSizedRectFamily(product.ProductId);
    if (!sized && in.Gap)
        return Refuse(
            QString(),
            QStringLiteral("--gap is for the sized family (products 111935 and 111936), not for product %1")
                .arg(product.ProductId));
    // A sized-family product without a fixed gap sizes its gap to the requirement. In attenuation
    // mode that needs the required attenuation, in any other mode the total requirement.
    if (sized && !in.Gap) {
        if (in.Mode == CalculationMode::Attenuation && !in.RequiredAttenuation)
            return Refuse(QString(),
                          QStringLiteral("product %1 sizes its gap to the required attenuation in "
                                         "mode 4: give --reqatt a,b,c,d,e,f,g,h or a fixed --gap S")
                              .arg(product.ProductId));
        if (in.Mode != CalculationMode::Attenuation && !in.Requirement)
            return Refuse(QString(), QStringLiteral("product %1 sizes its gap to the total requirement: "
                                                    "give --requirement TOTAL or a fixed --gap S")
                                         .arg(product.ProductId));
    }
    return BaffleChoice(in, product);
}

// The connection diameter: a sized family's from its table, a measured
// product's one of its own connections (the first when not given).
Choice CircularChoice(const SingleSilencerInput& in, const VHashProduct& product)
{
    const QString name = ProductKey(product);
    // Here the silencer is made only to test the class and is then dropped.
    if (!CreateCircSilencer(product.ClassName))
        return Refuse(QStringLiteral("CmbSilencer"),
                      QStringLiteral("product \"%1\" is a %2, not a silencer").arg(name, ClassText(product)));
    if (AnyRectangularInput(in))
        return Refuse(QString(), QStringLiteral("the size, baffle, gap and requirement options are for "
                                                "rectangular silencers; product \"%1\" is a %2")
                                     .arg(name, product.ClassName));
    const QString field = QStringLiteral("d_ind");
    Choice choice;
    if (IsSizedFamily(product.ProductId)) {
        // The diameters the family is built in, listed in both refusals.
        const QString built = NumberListText(SizedFamilyDiameters(product.ProductId));
        if (!in.Diameter)
            return Refuse(
                field,
                QStringLiteral("product %1 is built in several diameters; choose one with --diameter (%2)")
                    .arg(product.ProductId)
                    .arg(built));
        if (!ValidSizedDiameter(product.ProductId, *in.Diameter, true))
            return Refuse(field, QStringLiteral("product %1 is not built in diameter %2; it is built in %3")
                                     .arg(product.ProductId)
                                     .arg(*in.Diameter)
                                     .arg(built));
        choice.Diameter = *in.Diameter;
        return choice;
    }
    if (product.Measures.empty())
        return Refuse(QStringLiteral("CmbSilencer"),
                      QStringLiteral("No measure data found on product ") + product.ProductName);
    // A measured product offers the two connection sizes of its first measure.
    const auto& sizes = product.Measures.front().ConnectionSizes;
    if (!in.Diameter) {
        // When no diameter is given, the first connection is used, or the second when the first is
        // 0: sizes {0, 250} give 250.
        choice.Diameter = sizes[0] != 0 ? sizes[0] : sizes[1];
        return choice;
    }
    // The message shows both sizes only when the second is non-zero and different: {200, 250}
    // shows "200 and 250", {200, 200} shows "200".
    if (*in.Diameter != sizes[0] && *in.Diameter != sizes[1])
        return Refuse(field, QStringLiteral("product \"%1\" has no connection of diameter %2 (it has %3)")
                                 .arg(name)
                                 .arg(*in.Diameter)
                                 .arg(sizes[1] != 0 && sizes[1] != sizes[0]
                                          ? QStringLiteral("%1 and %2").arg(sizes[0]).arg(sizes[1])
                                          : QString::number(sizes[0])));
    choice.Diameter = *in.Diameter;
    return choice;
}

// The product's choice; the baffles must leave an air gap, and the air must
// pass the connection or the gaps between the baffles at a speed it can.
Choice ChoiceFor(const SingleSilencerInput& in, const VHashProduct& product)
{
    const QString field = QStringLiteral("Q");
    const QString name = QStringLiteral("--flow");
    const QString shown = QStringLiteral("%1 l/s").arg(in.Flow);
    // Any class that is not rectangular goes the circular way; CircularChoice refuses classes that
    // are not circular silencers.
    if (!CreateRectSilencer(product.ClassName)) {
        Choice choice = CircularChoice(in, product);
        if (!choice.Problem)
            choice.Problem = CircularFaceProblem(field, name, shown, in.Flow, choice.Diameter);
        return choice;
    }
    Choice choice = RectangularChoice(in, product);
    if (choice.Problem)
        return choice;
    const int width = *in.Width;
    const VCodeObj& baffles = choice.Baffles;
    // The open width is what the baffles leave: width 600 with 3 baffles of 100 mm leaves 300 mm,
    // which the face check takes together with the height.
    const double open = width - static_cast<double>(baffles.count) * baffles.thickness;
    // A gap problem is reported before a face-speed problem.
    choice.Problem = FirstProblem(
        {BaffleGapProblem(QStringLiteral("CmBaffleInfo"), width, baffles.count, baffles.thickness),
         BaffleFaceProblem(field, name, shown, in.Flow, open, *in.Height)});
    return choice;
}

} // namespace

QString ClassText(const VHashProduct& product)
{
    // Gives the refusal messages something to show when the product has no class.
    return product.ClassName.isEmpty() ? QStringLiteral("product without class") : product.ClassName;
}

std::optional<InputProblem> SingleSilencerInput::Validate() const
{
    // The baffles come either from a named arrangement or from a count and optional thickness,
    // never from both.
    if (Arrangement && (Baffles || Thickness))
        return IncompleteInput(
            QStringLiteral("CmbRectType"),
            QStringLiteral(
                "give the baffles either as --arrangement CODE or as --baffles N [--thickness T]"));
    if (Thickness && !Baffles)
        return IncompleteInput(QStringLiteral("CmBaffleInfo"), QStringLiteral("--thickness needs --baffles"));

    // Values.
    const QString lengthField = Width || Height ? QStringLiteral("CmbLenL1") : QStringLiteral("CmbLength");
    // Written as a negation so that a NaN factor is refused as well.
    if (PaFactor && !(*PaFactor > 0))
        return RefusedInput(QStringLiteral("CmbPaFactor"), QStringLiteral("--pafactor must be above 0"));
    const QString baffles = QStringLiteral("CmBaffleInfo");
    // FirstProblem keeps the list order, so the flow is reported before the level, the sizes and
    // the rest.
    return FirstProblem({
        RangeProblem(QStringLiteral("Q"), QStringLiteral("--flow"), Flow, FlowRange),
        SpectrumProblem(QStringLiteral("Lw"), QStringLiteral("--lwbefore"), LwBefore, LevelRange),
        RangeProblem(QStringLiteral("d_ind"), QStringLiteral("--diameter"), Diameter, SizeRange),
        RangeProblem(QStringLiteral("EditRectWidth"), QStringLiteral("--width"), Width, SizeRange),
        RangeProblem(QStringLiteral("EditRectHeight"), QStringLiteral("--height"), Height, SizeRange),
        RangeProblem(lengthField, QStringLiteral("--length"), Length, LengthRange),
        RangeProblem(QStringLiteral("CmbLenL2"), QStringLiteral("--length2"), Length2, LengthRange),
        RangeProblem(baffles, QStringLiteral("--baffles"), Baffles, BaffleCountRange),
        RangeProblem(baffles, QStringLiteral("--thickness"), Thickness, SizeRange),
        Width && Baffles && Thickness ? BaffleGapProblem(baffles, *Width, *Baffles, *Thickness)
                                      : std::nullopt,
        RangeProblem(QStringLiteral("CmbPaFactor"), QStringLiteral("--pafactor"), PaFactor, PaFactorRange),
        RangeProblem(QString(), QStringLiteral("--gap"), Gap, SizeRange),
        RangeProblem(QString(), QStringLiteral("--requirement"), Requirement, RequirementRange),
        SpectrumProblem(QString(), QStringLiteral("--reqatt"), RequiredAttenuation, LevelRange),
    });
}

std::optional<InputProblem> SingleSilencerInput::Validate(const VHashProduct& product) const
{
    // Only the product-dependent checks run here; Validate() is not run first, but Compute runs
    // both.
    return ChoiceFor(*this, product).Problem;
}

SingleSilencer SingleSilencerInput::Compute(const VHashProduct& product, VProject& project) const
{
    SingleSilencer result;
    // The input-only checks run first, so the product checks see values that are already in range.
    if (auto problem = Validate()) {
        result.Problem = std::move(problem);
        return result;
    }
    const Choice choice = ChoiceFor(*this, product);
    if (choice.Problem) {
        result.Problem = choice.Problem;
        return result;
    }
    // The project is written only after both checks pass, so refused inputs leave it untouched.
    SetUpProject(project, Mode, System, NoiseUnit, Flow, LwBefore);

    // The same class test as ChoiceFor, so Width and Height are set here: RectangularChoice
    // refused their absence.
    if (CreateRectSilencer(product.ClassName)) {
        project.Width = *Width;
        project.Height = *Height;
        project.InletCoefficient = InletCoefficient(RoundInlet);
        // Validate has already refused a factor of 0 or below; when no factor is given, 1.0 is
        // used.
        project.PaFactor = PaFactor && *PaFactor > 0 ? *PaFactor : 1.0;
        if (Requirement)
            project.TotalLwAfterReq = *Requirement;
        project.AttenuationReq = RequiredAttenuation.value_or(WholeSpectrum{});

        RectInputs inputs;
        inputs.width = *Width;
        inputs.height = *Height;
        // A missing length becomes the largest standard length; a missing second leg becomes -1.
        inputs.length = Length.value_or(LargestStandardLength(product));
        inputs.length2 = Length2.value_or(-1);
        inputs.baffles = choice.Baffles;
        // A gap of -1 is never applied by ComputeRectSilencer, so the silencer keeps its own gap.
        inputs.gap = Gap.value_or(-1);
        RectResult computed = ComputeRectSilencer(product, project, inputs);
        result.Gap = computed.gap;
        result.Pressure = computed.pressure;
        result.Silencer = std::move(computed.silencer);
    } else {
        // Stored before AssignCircSilencer, whose silencer takes the project's inputs; for a
        // measured product this connection diameter chooses its inner one.
        project.ConnectionDim = choice.Diameter;
        std::unique_ptr<VBaseCircSilencer> silencer =
            AssignCircSilencer(product, choice.Diameter, Length.value_or(-1));
        // The silencer is not null: ChoiceFor refused every class that CreateCircSilencer cannot
        // build.
        result.Pressure = ComputeSilencer(*silencer);
        result.Silencer = std::move(silencer);
    }
    // Both paths end the same way: the requirement test and the text are built on the computed
    // silencer.
    result.Silencer->RequirementTest(true);
    result.Silencer->BuildAcadText();
    return result;
}

} // namespace zs
