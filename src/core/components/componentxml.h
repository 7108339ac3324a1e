#pragma once

// Small helpers for the keys a component class adds to its XML element: one
// child element per value, the value as its text. Readers leave the target
// unchanged when the element is absent; a value that is not a number throws
// NumberConversionError, which the project reader reports.

#include "acoustics/spectrum.h"
#include "acoustics/textutil.h"
#include "acoustics/xmlutil.h"

#include <QDomDocument>
#include <QDomElement>
#include <QLatin1String>
#include <QString>

namespace zs::componentxml {

inline void WriteText(QDomDocument& document, QDomElement& element, const char* name, const QString& value)
{
    element.appendChild(AddXmlElement(document, QLatin1String(name), value));
}

inline void WriteReal(QDomDocument& document, QDomElement& element, const char* name, double value)
{
    WriteText(document, element, name, FormatReal(value));
}

inline void WriteInteger(QDomDocument& document, QDomElement& element, const char* name, int value)
{
    WriteText(document, element, name, QString::number(value));
}

template <typename Spectrum>
void WriteSpectrum(QDomDocument& document, QDomElement& element, const char* name, const Spectrum& bands)
{
    QDomElement child = AddXmlElement(document, QLatin1String(name));
    WriteSpectrumXml(document, child, bands);
    element.appendChild(child);
}

inline QDomElement Child(const QDomElement& element, const char* name)
{
    return element.firstChildElement(QLatin1String(name));
}

inline bool ReadText(const QDomElement& element, const char* name, QString& target)
{
    const QDomElement child = Child(element, name);
    if (child.isNull())
        return false;
    target = child.text();
    return true;
}

inline bool ReadReal(const QDomElement& element, const char* name, double& target)
{
    const QDomElement child = Child(element, name);
    if (child.isNull())
        return false;
    target = ParseReal(child.text());
    return true;
}

inline bool ReadInteger(const QDomElement& element, const char* name, int& target)
{
    const QDomElement child = Child(element, name);
    if (child.isNull())
        return false;
    target = ParseInteger(child.text());
    return true;
}

// A flag written with BoolText: only "True" is true.
inline bool ReadFlag(const QDomElement& element, const char* name, bool& target)
{
    const QDomElement child = Child(element, name);
    if (child.isNull())
        return false;
    target = TextIsTrue(child.text());
    return true;
}

template <typename Spectrum> bool ReadSpectrum(const QDomElement& element, const char* name, Spectrum& bands)
{
    const QDomElement child = Child(element, name);
    if (child.isNull())
        return false;
    ReadSpectrumXml(child, bands);
    return true;
}

} // namespace zs::componentxml
