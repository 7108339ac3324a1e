/*
 * Lists every field of a product record and its sub-records in one fixed order, as templates over
 * the record type and a visitor. Taking the record as a template parameter lets the same sequence
 * run over a const record (JsonWriter) or a mutable one (JsonReader). The order of calls is the
 * record layout, and each string is the JSON key, so moving a call or renaming a string changes
 * both forms at once. Adding a field means adding one call here.
 */
#pragma once

// The field sequence of a product record, shared by the binary library format
// and its JSON form. A visitor sees every field after Version and ProductId in
// file order, under the name the JSON form uses:
//   v.field(name, value)            int16, int32, double, QString or a std::array of them
//   v.list(name, vector, visitElem) a counted list of sub-records
//   v.object(name, value, visitBody) a nested record
//   v.ductRows(name, rows)          the sized circular coefficient rows (version 2 only)
//   v.interleaved(names, spectra)   Spectra2..Spectra5, stored band by band

#include "library/product.h"

namespace zs::layout {

// Visits all sixteen curve fields, including the reserved ones, so a round trip keeps their
// values.
template <class C, class V> void VisitCurve(C& c, V& v)
{
    v.field("CurveId", c.CurveId);
    v.field("PressureCoefficient", c.PressureCoefficient);
    v.field("PowerCoefficient", c.PowerCoefficient);
    v.field("PowerExponent", c.PowerExponent);
    v.field("TotalIntercept", c.TotalIntercept);
    v.field("TotalSlope", c.TotalSlope);
    v.field("CurveFlow1", c.CurveFlow1);
    v.field("CurveFlow2", c.CurveFlow2);
    v.field("CurvePressure1", c.CurvePressure1);
    v.field("CurvePressure2", c.CurvePressure2);
    v.field("PressureFactor", c.PressureFactor);
    // Reserved values are carried through unchanged even though nothing here computes with them.
    v.field("Reserved", c.Reserved);
    v.field("BandCorrection", c.BandCorrection);
    v.field("BandIntercept", c.BandIntercept);
    v.field("BandSlope", c.BandSlope);
    v.field("ReservedSpectra", c.ReservedSpectra);
}

template <class P, class V> void VisitSoundPoint(P& p, V& v)
{
    v.field("PointId", p.PointId);
    v.field("PointX", p.PointX);
    v.field("PointY", p.PointY);
    v.field("PointSpectrum", p.PointSpectrum);
}

// The six-element arrays go as whole fields, so JSON holds each as one array of six.
template <class M, class V> void VisitMeasure(M& m, V& v)
{
    v.field("MeasureId", m.MeasureId);
    v.field("Reserved", m.Reserved);
    v.field("ConnectionSizes", m.ConnectionSizes);
    v.field("OuterSizes1", m.OuterSizes1);
    v.field("ReservedSizes", m.ReservedSizes);
    v.field("OuterSizes2", m.OuterSizes2);
    v.field("Lengths", m.Lengths);
    v.field("Widths", m.Widths);
}

template <class D, class V> void VisitCalculationData(D& d, V& v)
{
    v.field("MinGap", d.MinGap);
    v.field("MaxGap", d.MaxGap);
    v.field("Reserved", d.Reserved);
    v.field("RectModel", d.RectModel);
    v.field("ReferenceLength", d.ReferenceLength);
    v.field("GenerationRows", d.GenerationRows);
    v.field("StandardLengths", d.StandardLengths);
    v.field("FrictionLengthOffset", d.FrictionLengthOffset);
    v.field("AttenuationLengthOffset", d.AttenuationLengthOffset);
    v.field("InletWidthReduction", d.InletWidthReduction);
    v.field("SizedAttenuationRows", d.SizedAttenuationRows);
    v.field("FrictionFactor", d.FrictionFactor);
    v.field("FrictionExponent", d.FrictionExponent);
    v.field("InletQuadratic", d.InletQuadratic);
    v.field("InletLinear", d.InletLinear);
    v.field("InletConstant", d.InletConstant);
    v.field("SizedGenerationRows", d.SizedGenerationRows);
    // The duct rows are the last field of the calculation data and go through their own visitor
    // call, not field.
    v.ductRows("DuctRows", d.DuctRows);
}

// The position in this table ties each JSON name to Spectra[0] to Spectra[3].
inline constexpr const char* SpectraNames[4] = {"Spectra2", "Spectra3", "Spectra4", "Spectra5"};

// Fields 3 to 53 of a record; Version and ProductId are handled by the caller.
template <class P, class V> void VisitProductBody(P& p, V& v)
{
    // The key parts are visited in the order C, A, D, E, with B much later, unlike the A to E
    // order of ProductKey.
    v.field("DeviceGroup", p.DeviceGroup);
    v.field("ClassName", p.ClassName);
    v.field("ModelName", p.ModelName);
    v.field("ProductName", p.ProductName);
    v.field("Description", p.Description);
    v.field("DimensionText", p.DimensionText);
    v.field("ConnectionSizeText", p.ConnectionSizeText);
    v.field("Manufacturer", p.Manufacturer);
    v.field("Reserved2", p.Reserved2);
    v.field("FlowPatternId", p.FlowPatternId);
    v.field("Reserved3", p.Reserved3);
    v.field("KeyPartC", p.KeyPartC);
    v.field("KeyPartA", p.KeyPartA);
    v.field("KeyPartD", p.KeyPartD);
    v.field("KeyPartE", p.KeyPartE);
    v.field("Reserved4", p.Reserved4);
    v.field("Reserved5", p.Reserved5);
    v.field("LengthOption", p.LengthOption);
    v.field("ConnectionVariant", p.ConnectionVariant);
    v.field("SideBaffles", p.SideBaffles);
    v.field("ThicknessReduction", p.ThicknessReduction);
    v.field("LengthDeduction", p.LengthDeduction);
    v.field("MinBaffleThickness", p.MinBaffleThickness);
    v.field("MaxBaffleThickness", p.MaxBaffleThickness);
    v.field("InletLossFactor", p.InletLossFactor);
    v.field("CodePrefix", p.CodePrefix);
    v.field("FlowPoint1", p.FlowPoint1);
    v.field("FlowPoint2", p.FlowPoint2);
    v.field("PressurePoint1", p.PressurePoint1);
    v.field("PressurePoint2", p.PressurePoint2);
    v.field("CurveKind", p.CurveKind);
    v.field("Price", p.Price);
    v.field("BaffleThickness", p.BaffleThickness);
    v.field("Spectrum1", p.Spectrum1);
    v.field("Attenuation", p.Attenuation);
    // The generic lambdas let one element visitor serve const and mutable lists alike.
    v.list("Curves", p.Curves, [](auto& c, auto& sub) { VisitCurve(c, sub); });
    v.list("SoundPoints", p.SoundPoints, [](auto& s, auto& sub) { VisitSoundPoint(s, sub); });
    v.list("Measures", p.Measures, [](auto& m, auto& sub) { VisitMeasure(m, sub); });
    // The calculation data is one nested object rather than flat fields.
    v.object("CalcData", p.CalcData, [](auto& d, auto& sub) { VisitCalculationData(d, sub); });
    v.field("BaffleShapeText", p.BaffleShapeText);
    v.field("ProductGroup", p.ProductGroup);
    v.field("KeyPartB", p.KeyPartB);
    v.field("KeyText", p.KeyText);
    v.field("NominalFlow", p.NominalFlow);
    v.field("NominalPressure", p.NominalPressure);
    v.field("SoundGeneration", p.SoundGeneration);
    v.field("SecondFlow", p.SecondFlow);
    // The four spectra close the record.
    v.interleaved(SpectraNames, p.Spectra);
}

} // namespace zs::layout
