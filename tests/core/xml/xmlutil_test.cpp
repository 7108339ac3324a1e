/*
 * Checks the XML helpers built on XmlElement: creating elements with optional text and attribute,
 * and writing and reading eight-band spectra. A spectrum is written as one child per band under
 * the fixed band names and read back by position, in integer and real variants, under either
 * decimal separator.
 */
#include "xml/xmlutil.h"

#include "acoustics/textutil.h"

#include <gtest/gtest.h>

namespace zs {
namespace {

// Collects the tag names of the direct child elements in order, skipping other nodes.
QStringList ChildNames(const XmlElement& parent)
{
    QStringList names;
    for (XmlElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        names.append(child.tagName());
    }
    return names;
}

XmlElement ParseElement(const QString& xml)
{
    // Each call replaces the content of this one document, so the tests use an element before
    // parsing the next.
    static XmlDocument document; // keeps the returned element alive
    EXPECT_TRUE(document.setContent(xml.toUtf8()));
    return document.documentElement();
}

// The order the written children must appear in, lowest band first.
const QStringList BandNames{"Freq63",   "Freq125",  "Freq250",  "Freq500",
                            "Freq1000", "Freq2000", "Freq4000", "Freq8000"};

TEST(XmlElement, TextAndAttributeAreOptional)
{
    XmlDocument document;
    XmlElement full = AddXmlElement(document, QStringLiteral("sumlwbefore"), QStringLiteral("45.5"),
                                    QStringLiteral("Unit"), QStringLiteral("dB(A)"));
    EXPECT_TRUE(full.parentElement().isNull()); // the caller attaches it
    document.appendChild(full);
    // With -1 the output has neither the declaration line nor line breaks.
    EXPECT_EQ(document.toByteArray(-1), QByteArray("<sumlwbefore Unit=\"dB(A)\">45.5</sumlwbefore>"));

    const XmlElement plain = AddXmlElement(document, QStringLiteral("customer"));
    EXPECT_FALSE(plain.hasChildNodes());
    EXPECT_FALSE(plain.hasAttributes());

    // An empty text adds no child node, so only the attribute is set.
    const XmlElement marked = AddXmlElement(document, QStringLiteral("data"), QString(),
                                            QStringLiteral("print"), QStringLiteral("no"));
    EXPECT_FALSE(marked.hasChildNodes());
    EXPECT_EQ(marked.attribute(QStringLiteral("print")), QStringLiteral("no"));
}

TEST(XmlSpectrum, WholeSpectrumWritesBandChildrenAndReadsBack)
{
    XmlDocument document;
    XmlElement parent = AddXmlElement(document, QStringLiteral("lwbefore"));
    // The last two values reach the ends of the int range and must survive the text form.
    const WholeSpectrum written{60, 55, -3, 0, 42, 38, 2147483647, -2147483647};
    WriteSpectrumXml(document, parent, written);

    EXPECT_EQ(ChildNames(parent), BandNames);
    EXPECT_EQ(parent.firstChildElement().text(), QStringLiteral("60"));
    EXPECT_EQ(parent.lastChildElement().text(), QStringLiteral("-2147483647"));

    WholeSpectrum read{};
    ReadSpectrumXml(parent, read);
    EXPECT_EQ(read, written);
}

TEST(XmlSpectrum, RealSpectrumWrittenWithCommaReadsBackWithPoint)
{
    XmlDocument document;
    XmlElement parent = AddXmlElement(document, QStringLiteral("attenuation"));
    const RealSpectrum written{1.5, 12.25, 0, -0.1, 33.333333333333336, 50, 1e-5, 60};
    {
        ScopedDecimalSeparator comma(u',');
        WriteSpectrumXml(document, parent, written);
    }
    EXPECT_EQ(ChildNames(parent), BandNames);
    // Written under a comma separator, so band values carry a comma, as 1,5 shows.
    EXPECT_EQ(parent.firstChildElement().text(), QStringLiteral("1,5"));

    ScopedDecimalSeparator point(u'.');
    RealSpectrum read{};
    ReadSpectrumXml(parent, read);
    for (int k = 0; k < BandCount; ++k) {
        // Reading under a point separator still accepts the comma. 33.333333333333336 coming back
        // within 1e-13 shows that enough digits are written.
        EXPECT_NEAR(read[k], written[k], 1e-13) << k;
    }
}

TEST(XmlSpectrum, ReadsByPositionAndKeepsBandsWithoutChild)
{
    // Names do not matter, comments and text between elements are skipped.
    const XmlElement three =
        ParseElement(QStringLiteral("<s>x<a>1</a><!-- c --><Freq8000>2</Freq8000><b>3</b></s>"));
    WholeSpectrum whole{9, 9, 9, 9, 9, 9, 9, 9};
    ReadSpectrumXml(three, whole);
    // Three children fill the first three bands by position whatever their names, and the bands
    // without a child keep their 9.
    EXPECT_EQ(whole, (WholeSpectrum{1, 2, 3, 9, 9, 9, 9, 9}));

    RealSpectrum real{9, 9, 9, 9, 9, 9, 9, 9};
    // A comma value reads as 0.5 into the first band.
    ReadSpectrumXml(ParseElement(QStringLiteral("<s><a>0,5</a></s>")), real);
    EXPECT_EQ(real, (RealSpectrum{0.5, 9, 9, 9, 9, 9, 9, 9}));

    // Children beyond the eighth are ignored, even when they are not numbers.
    const XmlElement ten = ParseElement(QStringLiteral(
        "<s><a>1</a><a>2</a><a>3</a><a>4</a><a>5</a><a>6</a><a>7</a><a>8</a><a>x</a><a>10</a></s>"));
    ReadSpectrumXml(ten, whole);
    EXPECT_EQ(whole, (WholeSpectrum{1, 2, 3, 4, 5, 6, 7, 8}));

    WholeSpectrum untouched{4, 4, 4, 4, 4, 4, 4, 4};
    ReadSpectrumXml(ParseElement(QStringLiteral("<s/>")), untouched);
    EXPECT_EQ(untouched, (WholeSpectrum{4, 4, 4, 4, 4, 4, 4, 4}));
}

TEST(XmlSpectrum, BadBandThrowsAndLeavesSpectrumUnchanged)
{
    const XmlElement bad = ParseElement(QStringLiteral("<s><a>1</a><a>2.5</a></s>"));
    WholeSpectrum whole{7, 7, 7, 7, 7, 7, 7, 7};
    // 2.5 is not a whole number, so the integer read throws. The first band's valid 1 is not
    // stored either, so a failed read changes nothing.
    EXPECT_THROW(ReadSpectrumXml(bad, whole), NumberConversionError);
    EXPECT_EQ(whole, (WholeSpectrum{7, 7, 7, 7, 7, 7, 7, 7}));

    RealSpectrum real{7, 7, 7, 7, 7, 7, 7, 7};
    // Empty band text also throws in the real variant.
    EXPECT_THROW(ReadSpectrumXml(ParseElement(QStringLiteral("<s><a>1</a><a></a></s>")), real),
                 NumberConversionError);
    EXPECT_EQ(real, (RealSpectrum{7, 7, 7, 7, 7, 7, 7, 7}));
}

} // namespace
} // namespace zs
