/*
 * Writes the spectrum XML of the eight bands, one child per band, and reads it back. The band
 * element names, the number formats (integer or FormatReal) and the parsing (ParseInteger or
 * ParseReal) are joined by two templates, so whole-dB and real spectra share one loop each way.
 * Reading goes by position and ignores the child names.
 */
#include "acoustics/xmlutil.h"

#include "acoustics/textutil.h"

namespace zs {

namespace {

template <typename Spectrum, typename Format>
void WriteBands(QDomDocument& document, QDomElement& parent, const Spectrum& spectrum, Format format)
{
    for (int k = 0; k < BandCount; ++k) {
        parent.appendChild(
            AddXmlElement(document, QString::fromLatin1(SpectrumElementNames[k]), format(spectrum[k])));
    }
}

template <typename Spectrum, typename Parse>
void ReadBands(const QDomElement& parent, Spectrum& spectrum, Parse parse)
{
    // The children are parsed into a copy, which is assigned only after the loop. A parse that
    // throws therefore leaves the caller's spectrum as it was, with no half-read bands.
    Spectrum read = spectrum;
    int band = 0;
    // The band < BandCount test stops at eight children, so extra children are ignored. Fewer
    // children leave the later bands with the values copied in.
    for (QDomElement child = parent.firstChildElement(); !child.isNull() && band < BandCount;
         child = child.nextSiblingElement()) {
        read[band++] = parse(child.text());
    }
    spectrum = read;
}

} // namespace

QDomElement AddXmlElement(QDomDocument& document, const QString& name, const QString& text,
                          const QString& attributeName, const QString& attributeValue)
{
    QDomElement element = document.createElement(name);
    // An empty text adds no text node, so the element is written empty.
    if (!text.isEmpty()) {
        element.appendChild(document.createTextNode(text));
    }
    if (!attributeName.isEmpty()) {
        element.setAttribute(attributeName, attributeValue);
    }
    return element;
}

void WriteSpectrumXml(QDomDocument& document, QDomElement& parent, const WholeSpectrum& spectrum)
{
    WriteBands(document, parent, spectrum, [](std::int32_t value) { return QString::number(value); });
}

void WriteSpectrumXml(QDomDocument& document, QDomElement& parent, const RealSpectrum& spectrum)
{
    WriteBands(document, parent, spectrum, [](double value) { return FormatReal(value); });
}

void ReadSpectrumXml(const QDomElement& parent, WholeSpectrum& spectrum)
{
    ReadBands(parent, spectrum, [](const QString& text) { return ParseInteger(text); });
}

void ReadSpectrumXml(const QDomElement& parent, RealSpectrum& spectrum)
{
    ReadBands(parent, spectrum, [](const QString& text) { return ParseReal(text); });
}

} // namespace zs
