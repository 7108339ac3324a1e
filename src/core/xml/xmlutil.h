#pragma once

#include "acoustics/spectrum.h"
#include "xml/xmltree.h"

#include <QString>

namespace zs {

// Band element names, 63 Hz first.
inline constexpr std::array<const char*, BandCount> SpectrumElementNames{
    "Freq63", "Freq125", "Freq250", "Freq500", "Freq1000", "Freq2000", "Freq4000", "Freq8000"};

// Creates an element of `document` named `name`. A non-empty `text` becomes its text; a
// non-empty `attributeName` adds that attribute with `attributeValue`. The caller attaches
// the element to its parent.
XmlElement AddXmlElement(XmlDocument& document, const QString& name, const QString& text = {},
                         const QString& attributeName = {}, const QString& attributeValue = {});
// The same for a name given as UTF-8 text, without an attribute.
XmlElement AddXmlElement(XmlDocument& document, std::string_view name, const QString& text = {});
inline XmlElement AddXmlElement(XmlDocument& document, const char* name, const QString& text = {})
{
    return AddXmlElement(document, std::string_view(name), text);
}

// Appends the eight band children "Freq63" .. "Freq8000" to `parent`: whole-dB values as
// decimal integers, real values with FormatReal.
void WriteSpectrumXml(XmlDocument& document, XmlElement& parent, const WholeSpectrum& spectrum);
void WriteSpectrumXml(XmlDocument& document, XmlElement& parent, const RealSpectrum& spectrum);

// Reads the child elements of `parent` in document order into bands 0, 1, ... by position
// (names are not compared). At most eight children are taken; bands without a child keep their
// values. Whole-dB values read as integers, real values with ParseReal. A child that is not a
// number throws NumberConversionError and leaves the spectrum unchanged.
void ReadSpectrumXml(const XmlElement& parent, WholeSpectrum& spectrum);
void ReadSpectrumXml(const XmlElement& parent, RealSpectrum& spectrum);

} // namespace zs
