/*
 * Converts eight-band spectra to and from XML child elements, and creates single elements that
 * callers attach themselves. Both spectrum kinds share two templates that differ only in the
 * formatter or parser they are given. Writing appends one named child per band. Reading walks the
 * children by position.
 */
#include "xml/xmlutil.h"

#include "acoustics/textutil.h"

namespace zs {

namespace {

template <typename Spectrum, typename Format>
void WriteBands(XmlDocument& document, XmlElement& parent, const Spectrum& spectrum, Format format)
{
    // Band k is written under SpectrumElementNames[k], so band 0 becomes "Freq63". Each child is
    // appended in band order.
    for (int k = 0; k < BandCount; ++k)
        parent.appendChild(AddXmlElement(document, SpectrumElementNames[k], format(spectrum[k])));
}

template <typename Spectrum, typename Parse>
void ReadBands(const XmlElement& parent, Spectrum& spectrum, Parse parse)
{
    // Values are parsed into a copy, which is assigned back only after the loop. An exception
    // thrown by parse on any child therefore leaves the caller's spectrum untouched. Bands past
    // the last child keep the values the copy started with.
    Spectrum read = spectrum;
    int band = 0;
    // The loop stops at BandCount or at the last child, whichever comes first. A ninth or later
    // child is never parsed.
    for (XmlElement child = parent.firstChildElement(); !child.isNull() && band < BandCount;
         child = child.nextSiblingElement()) {
        read[band++] = parse(child.text());
    }
    spectrum = read;
}

} // namespace

XmlElement AddXmlElement(XmlDocument& document, const QString& name, const QString& text,
                         const QString& attributeName, const QString& attributeValue)
{
    XmlElement element = document.createElement(name);
    if (!text.isEmpty()) {
        element.setText(text);
    }
    if (!attributeName.isEmpty()) {
        element.setAttribute(attributeName, attributeValue);
    }
    return element;
}

XmlElement AddXmlElement(XmlDocument& document, std::string_view name, const QString& text)
{
    XmlElement element = document.createElement(name);
    if (!text.isEmpty())
        element.setText(text);
    return element;
}

void WriteSpectrumXml(XmlDocument& document, XmlElement& parent, const WholeSpectrum& spectrum)
{
    WriteBands(document, parent, spectrum, [](std::int32_t value) { return QString::number(value); });
}

void WriteSpectrumXml(XmlDocument& document, XmlElement& parent, const RealSpectrum& spectrum)
{
    WriteBands(document, parent, spectrum, [](double value) { return FormatReal(value); });
}

void ReadSpectrumXml(const XmlElement& parent, WholeSpectrum& spectrum)
{
    ReadBands(parent, spectrum, [](const QString& text) { return ParseInteger(text); });
}

void ReadSpectrumXml(const XmlElement& parent, RealSpectrum& spectrum)
{
    ReadBands(parent, spectrum, [](const QString& text) { return ParseReal(text); });
}

} // namespace zs
