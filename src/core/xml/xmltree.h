#pragma once

// A compact element tree for project documents. Project files hold one value
// per element and never mix text with child elements, so the tree keeps
// elements, their attributes and their text, nothing else (comments,
// processing instructions and the document type are read and dropped).
// Parsing keeps names and plain text as spans of the file's bytes, which
// makes reading a large project a single pass without per-node copies.
//
// XmlElement is a handle in the style of Qt's DOM: cheap to copy, null when
// it refers to nothing, valid as long as its document lives. A moved document
// keeps its handles valid.

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zs {

class XmlDocument;
struct XmlTree;

class XmlElement
{
public:
    XmlElement() = default;

    bool isNull() const { return tree_ == nullptr; }
    QString tagName() const;
    // The element's own text; empty for an element without text.
    QString text() const;
    // The text as UTF-8 bytes, without converting it.
    std::string_view textView() const;

    // Child elements, optionally only those with the given name.
    XmlElement firstChildElement() const;
    XmlElement firstChildElement(std::string_view name) const;
    XmlElement firstChildElement(const char* name) const { return firstChildElement(std::string_view(name)); }
    XmlElement firstChildElement(QLatin1StringView name) const;
    XmlElement firstChildElement(const QString& name) const;
    XmlElement lastChildElement() const;
    XmlElement nextSiblingElement() const;
    XmlElement nextSiblingElement(std::string_view name) const;
    XmlElement nextSiblingElement(const char* name) const
    {
        return nextSiblingElement(std::string_view(name));
    }
    XmlElement nextSiblingElement(QLatin1StringView name) const;
    XmlElement nextSiblingElement(const QString& name) const;
    XmlElement parentElement() const;

    // True when the element has text or child elements.
    bool hasChildNodes() const;
    bool hasAttributes() const;
    int attributeCount() const;
    QString attributeName(int index) const;
    QString attributeValue(int index) const;
    QString attribute(const QString& name, const QString& defaultValue = {}) const;

    // Building. A child must come from the same document and not be attached
    // yet (nor be the document element or an ancestor); otherwise nothing happens.
    void appendChild(const XmlElement& child);
    // Detaches a child element; it stays in the document, unattached.
    void removeChild(const XmlElement& child);
    void setAttribute(const QString& name, const QString& value);
    // Replaces the element's text.
    void setText(const QString& text);

    bool operator==(const XmlElement& other) const = default;

private:
    friend class XmlDocument;
    friend struct XmlTree;
    XmlElement(XmlTree* tree, std::int32_t index) : tree_(tree), index_(index) {}
    // The element at `index` of this tree (null for -1), and the first element
    // named `name` among `from` and its following siblings.
    XmlElement At(std::int32_t index) const;
    XmlElement Named(std::int32_t from, std::string_view name) const;

    XmlTree* tree_ = nullptr;
    std::int32_t index_ = -1;
};

class XmlDocument
{
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // The largest document setContent reads. Project files run to a few
    // megabytes (500 components are about 1.7 MB); the bound keeps the memory
    // a hostile document can take to a small multiple of it.
    static constexpr qsizetype MaxSize = qsizetype(64) << 20;

    // Replaces the document with the one `bytes` hold. On failure the document
    // is empty and false is returned with a message and the 1-based line and
    // column where reading stopped. Text is UTF-8 unless the declaration names
    // another encoding; a byte-order mark is honoured.
    bool setContent(const QByteArray& bytes, QString* errorMessage = nullptr, int* errorLine = nullptr,
                    int* errorColumn = nullptr);

    // A new element that belongs to this document; attach it with appendChild.
    XmlElement createElement(const QString& name);
    XmlElement createElement(std::string_view name);
    XmlElement createElement(const char* name) { return createElement(std::string_view(name)); }
    // Makes `root` the document element (replacing any earlier one).
    void appendChild(const XmlElement& root);
    XmlElement documentElement() const;

    // The document as UTF-8 text with an XML declaration; one element per line,
    // children indented by `indent` spaces (a negative indent writes it on one
    // line without a declaration).
    QByteArray toByteArray(int indent = 2) const;

private:
    std::unique_ptr<XmlTree> tree_;
};

} // namespace zs
