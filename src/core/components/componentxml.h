#pragma once

// Small helpers for the keys a component class adds to its XML element: one
// child element per value, the value as its text. Readers leave the target
// unchanged when the element is absent; a value that is not a number throws
// NumberConversionError, which the project reader reports.

#include "acoustics/spectrum.h"
#include "acoustics/textutil.h"
#include "xml/xmltree.h"
#include "xml/xmlutil.h"

#include <QLatin1String>
#include <QString>

namespace zs::componentxml {

inline void WriteText(XmlDocument& document, XmlElement& element, const char* name, const QString& value)
{
    element.appendChild(AddXmlElement(document, name, value));
}

inline void WriteReal(XmlDocument& document, XmlElement& element, const char* name, double value)
{
    WriteText(document, element, name, FormatReal(value));
}

inline void WriteInteger(XmlDocument& document, XmlElement& element, const char* name, int value)
{
    WriteText(document, element, name, QString::number(value));
}

template <typename Spectrum>
void WriteSpectrum(XmlDocument& document, XmlElement& element, const char* name, const Spectrum& bands)
{
    XmlElement child = AddXmlElement(document, name);
    WriteSpectrumXml(document, child, bands);
    element.appendChild(child);
}

inline XmlElement Child(const XmlElement& element, const char* name)
{
    return element.firstChildElement(name);
}

inline bool ReadText(const XmlElement& element, const char* name, QString& target)
{
    const XmlElement child = Child(element, name);
    if (child.isNull())
        return false;
    target = child.text();
    return true;
}

inline bool ReadReal(const XmlElement& element, const char* name, double& target)
{
    const XmlElement child = Child(element, name);
    if (child.isNull())
        return false;
    target = ParseReal(child.text());
    return true;
}

inline bool ReadInteger(const XmlElement& element, const char* name, int& target)
{
    const XmlElement child = Child(element, name);
    if (child.isNull())
        return false;
    target = ParseInteger(child.text());
    return true;
}

// A flag written with BoolText: only "True" is true.
inline bool ReadFlag(const XmlElement& element, const char* name, bool& target)
{
    const XmlElement child = Child(element, name);
    if (child.isNull())
        return false;
    target = TextIsTrue(child.text());
    return true;
}

template <typename Spectrum> bool ReadSpectrum(const XmlElement& element, const char* name, Spectrum& bands)
{
    const XmlElement child = Child(element, name);
    if (child.isNull())
        return false;
    ReadSpectrumXml(child, bands);
    return true;
}

} // namespace zs::componentxml
