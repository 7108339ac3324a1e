#pragma once

#include "acoustics/spectrum.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

namespace zs {

// Band element names, 63 Hz first.
inline constexpr std::array<const char*, BandCount> SpectrumElementNames{
    "Freq63", "Freq125", "Freq250", "Freq500", "Freq1000", "Freq2000", "Freq4000", "Freq8000"};

// Creates an element of `document` named `name`. A non-empty `text` becomes its text; a
// non-empty `attributeName` adds that attribute with `attributeValue`. The caller attaches
// the element to its parent.
QDomElement AddXmlElement(QDomDocument& document, const QString& name, const QString& text = {},
                          const QString& attributeName = {}, const QString& attributeValue = {});

// Appends the eight band children "Freq63" .. "Freq8000" to `parent`: whole-dB values as
// decimal integers, real values with FormatReal.
void WriteSpectrumXml(QDomDocument& document, QDomElement& parent, const WholeSpectrum& spectrum);
void WriteSpectrumXml(QDomDocument& document, QDomElement& parent, const RealSpectrum& spectrum);

// Reads the child elements of `parent` in document order into bands 0, 1, ... by position
// (names are not compared). At most eight children are taken; bands without a child keep their
// values. Whole-dB values read as integers, real values with ParseReal. A child that is not a
// number throws NumberConversionError and leaves the spectrum unchanged.
void ReadSpectrumXml(const QDomElement& parent, WholeSpectrum& spectrum);
void ReadSpectrumXml(const QDomElement& parent, RealSpectrum& spectrum);

} // namespace zs
