#include "project/projectfile.h"

#include "acoustics/messagesink.h"
#include "acoustics/textutil.h"
#include "components/basecomponent.h"
#include "project/project.h"
#include "xml/xmlutil.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace zs {

ProjectFileError::ProjectFileError(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace {

const QString FileFormatVersion = QStringLiteral("1.9");

QString FlagText(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

bool FlagValue(const XmlElement& e)
{
    return e.text() == QLatin1String("yes");
}

// ---- Numbers a file can hold ----

// The level the calculation gives a band without any sound, dB. A level of
// minus infinity is saved as it.
constexpr int NoSound = -1000;

// How a value that is not finite is written ("inf", "-inf", "nan").
bool IsNotFiniteText(std::string_view text)
{
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    auto is = [&](std::string_view word) {
        return std::ranges::equal(text, word, [](char a, char b) { return (a | 0x20) == b; });
    };
    return is("inf") || is("nan");
}

bool IsBand(const XmlElement& e)
{
    const QString name = e.tagName();
    return std::ranges::any_of(SpectrumElementNames,
                               [&](const char* band) { return name == QLatin1String(band); });
}

// Sound levels are held by elements named "lw..." or "sumlw..." and by the
// bands of such an element.
bool IsLevelName(const QString& name)
{
    return name.startsWith(QLatin1String("lw")) || name.startsWith(QLatin1String("sumlw"));
}

ProjectFileError NotFinite(const QString& path, const QString& part, const QString& field,
                           const QString& text)
{
    return ProjectFileError(
        QStringLiteral("%1: cannot save: %2: %3 is not a finite number (%4)").arg(path, part, field, text));
}

// The names from below `owner` down to `leaf`, e.g. "lwafter/Freq63".
QString FieldName(const XmlElement& owner, XmlElement leaf)
{
    QStringList names;
    for (; !leaf.isNull() && leaf != owner; leaf = leaf.parentElement())
        names.prepend(leaf.tagName());
    return names.join(QLatin1Char('/'));
}

template <typename Visit> void ForEachLeaf(const XmlElement& e, Visit&& visit)
{
    XmlElement child = e.firstChildElement();
    if (child.isNull())
        visit(e);
    for (; !child.isNull(); child = child.nextSiblingElement())
        ForEachLeaf(child, visit);
}

// Reads a fresh object of a part's kind from the element the part wrote and
// writes it into `scratch`.
using Rewrite = std::function<XmlElement(const XmlElement& element, XmlDocument& scratch)>;

template <typename Part> XmlElement Rewritten(Part& fresh, const XmlElement& element, XmlDocument& scratch)
{
    XmlElement written = scratch.createElement("rewritten");
    scratch.appendChild(written);
    fresh.ReadXml(element, XmlReadContext{});
    fresh.WriteXml(scratch, written);
    return written;
}

// Makes the numbers a component or a room (`part`) wrote into `element` fit
// a file that reads back: a level of minus infinity becomes NoSound; any
// other value that is not finite throws, naming the part and the field.
// A leaf other than a band that merely spells such a value may be one of the
// part's texts (a room called "nan"): it is one when the part, read back
// from the element, writes it again.
void SettleNumbers(const XmlElement& element, const QString& part, const QString& path,
                   const Rewrite& rewrite)
{
    std::vector<XmlElement> suspects;
    ForEachLeaf(element, [&](XmlElement leaf) {
        const std::string_view text = leaf.textView();
        if (!IsNotFiniteText(text))
            return;
        const bool band = IsBand(leaf);
        if (text == "-inf" && IsLevelName(band ? leaf.parentElement().tagName() : leaf.tagName()))
            leaf.setText(QString::number(NoSound));
        else
            suspects.push_back(leaf);
    });
    if (suspects.empty())
        return;

    // Each suspect but a band gets a text of its own that no number looks
    // like: those that come back are texts, one the reader refuses is a number.
    auto marker = [](std::size_t i) { return QStringLiteral("\u2063%1\u2063").arg(i); };
    std::vector<QString> texts;
    for (std::size_t i = 0; i < suspects.size(); ++i) {
        texts.push_back(suspects[i].text());
        suspects[i].setText(IsBand(suspects[i]) ? QStringLiteral("0") : marker(i));
    }
    QSet<QString> written;
    std::optional<std::size_t> number;
    try {
        CapturedMessages quiet;
        XmlDocument scratch;
        ForEachLeaf(rewrite(element, scratch), [&](const XmlElement& leaf) { written.insert(leaf.text()); });
    } catch (const NumberConversionError& e) {
        for (std::size_t i = 0; i < suspects.size() && !number; ++i) {
            if (e.text() == marker(i))
                number = i;
        }
    } catch (const std::exception&) {
        // Nothing came back: every suspect counts as a number.
    }
    for (std::size_t i = 0; i < suspects.size(); ++i) {
        suspects[i].setText(texts[i]);
        if (!number && !written.contains(marker(i)))
            number = i;
    }
    if (number)
        throw NotFinite(path, part, FieldName(element, suspects[*number]), texts[*number]);
}

// ---- Writing ----

// The component lists of a file: the list's element, the element of each
// component, what messages call the list, the list, and the first file
// version (times ten) that has it.
struct ListElement
{
    const char* name;
    const char* item;
    const char* title;
    VBaseList VProject::*list;
    int fromVersion;
};

const ListElement ListElements[] = {
    {"silencercomp", "silencers", "silencer list", &VProject::SilencerList, 0},
    {"supplycomp", "s_component", "supply chain", &VProject::SupplyChain, 0},
    {"exhaustcomp", "e_component", "exhaust chain", &VProject::ExhaustChain, 0},
    {"inletcomp", "e_component", "inlet chain", &VProject::InletChain, 18},
    {"outletcomp", "s_component", "outlet chain", &VProject::OutletChain, 18},
};

QString ComponentPart(const ListElement& list, int index, const QString& className)
{
    return QStringLiteral("%1, component %2 (%3)")
        .arg(QLatin1String(list.title))
        .arg(index + 1)
        .arg(className);
}

QString RoomPart(const VLocal& room)
{
    return room.IsSurroundings() ? QStringLiteral("surroundings") : QStringLiteral("room");
}

struct Writer
{
    XmlDocument& doc;
    const QString& path; // named by messages
    // The rooms' numbers are settled after the chains that feed them, so that
    // a message names the component a level that is not finite comes from.
    std::vector<std::function<void()>> roomChecks;

    XmlElement add(XmlElement& parent, const QString& name, const QString& text = {})
    {
        XmlElement e = AddXmlElement(doc, name, text);
        parent.appendChild(e);
        return e;
    }
    XmlElement addUnprinted(XmlElement& parent, const QString& name)
    {
        XmlElement e = add(parent, name);
        e.setAttribute(QStringLiteral("print"), QStringLiteral("no"));
        return e;
    }
    // A number of the project itself.
    XmlElement real(XmlElement& parent, const QString& name, double value)
    {
        if (value == -std::numeric_limits<double>::infinity() && IsLevelName(name))
            value = NoSound;
        if (!std::isfinite(value))
            throw NotFinite(path, QStringLiteral("project"), name, FormatReal(value));
        return add(parent, name, FormatReal(value));
    }
    void spectrum(XmlElement& parent, const QString& name, const WholeSpectrum& bands)
    {
        XmlElement e = add(parent, name);
        WriteSpectrumXml(doc, e, bands);
    }
    void room(XmlElement& parent, const QString& name, VLocal& room)
    {
        XmlElement e = addUnprinted(parent, name);
        room.WriteXml(doc, e);
        const bool surroundings = room.IsSurroundings();
        roomChecks.push_back([this, e, part = RoomPart(room), surroundings] {
            SettleNumbers(e, part, path, [surroundings](const XmlElement& element, XmlDocument& scratch) {
                VLocal fresh(surroundings);
                return Rewritten(fresh, element, scratch);
            });
        });
    }
    void list(XmlElement& root, const ListElement& list, VBaseList& components)
    {
        XmlElement e = add(root, QLatin1String(list.name));
        for (int i = 0; i < components.Count(); ++i) {
            XmlElement item = add(e, QLatin1String(list.item));
            components.At(i)->WriteXml(doc, item);
            const QString className = item.firstChildElement().text();
            SettleNumbers(item, ComponentPart(list, i, className), path,
                          [&className](const XmlElement& element, XmlDocument& scratch) {
                              std::unique_ptr<VBaseComponent> fresh = CreateComponent(className, element);
                              return fresh ? Rewritten(*fresh, element, scratch)
                                           : scratch.createElement("none");
                          });
        }
    }
};

void WriteProject(Writer& w, XmlElement& root, VProject& p)
{
    XmlElement project = w.add(root, QStringLiteral("project"));
    XmlElement data = w.addUnprinted(project, QStringLiteral("data"));
    w.add(data, QStringLiteral("projectname"), p.ProjectName);
    w.add(data, QStringLiteral("langstr"), p.MarketCode);
    w.add(data, QStringLiteral("constructionnr"), p.ConstructionNr);
    w.add(data, QStringLiteral("projectby"), p.MadeBy);
    w.add(data, QStringLiteral("projectfirm"), p.Firm);
    w.add(data, QStringLiteral("projectphone"), p.Phone);
    w.add(data, QStringLiteral("projectemail"), p.Email);
    w.add(data, QStringLiteral("projectnote"), p.Note);

    w.add(project, QStringLiteral("filename"), p.FileName);
    w.add(project, QStringLiteral("projectname"), p.ProjectName);
    w.add(project, QStringLiteral("projectdate"), p.ProjectDate);
    w.spectrum(project, QStringLiteral("reqattenuation"), p.AttenuationReq);
    w.spectrum(project, QStringLiteral("reqsoundgeneration"), p.GenerationReq);
    w.spectrum(project, QStringLiteral("lwbefore"), p.LwBefore);
    w.real(project, QStringLiteral("sumlwbefore"), p.SumLwBefore)
        .setAttribute(QStringLiteral("Unit"), p.SumLwBeforeUnit);
    w.add(project, QStringLiteral("nrbefore"), QString::number(p.NrBefore))
        .setAttribute(QStringLiteral("Unit"), p.NrUnit);
    w.add(project, QStringLiteral("nrafter"), QString::number(p.NrAfter))
        .setAttribute(QStringLiteral("Unit"), p.NrUnit);
    w.real(project, QStringLiteral("maxpressure"), p.MaxPressure);
    w.real(project, QStringLiteral("maxflow"), p.AirFlow);
    w.add(project, QStringLiteral("currentdim1"), QString::number(p.ConnectionDim));
    w.add(project, QStringLiteral("currentdim2"), QString::number(p.Height));
    w.add(project, QStringLiteral("calcmode"), QString::number(CodeNumber(p.CalcMode)));
    w.add(project, QStringLiteral("currlwunit"), p.NoiseUnit());
    w.add(project, QStringLiteral("lwreqinfreq"), FlagText(p.ReqPerBand));
    w.add(project, QStringLiteral("system"), QString::number(CodeNumber(p.System)));
    w.add(project, QStringLiteral("systemTypeEx"), QString::number(p.SystemTypeEx));
    w.add(project, QStringLiteral("settingsshown"), FlagText(p.SettingsShown));
    w.real(project, QStringLiteral("pafactor"), p.PaFactor);

    XmlElement customer = w.addUnprinted(project, QStringLiteral("customer"));
    const VCustomer& c = *p.Customer;
    w.add(customer, QStringLiteral("name"), c.name);
    w.add(customer, QStringLiteral("department"), c.department);
    w.add(customer, QStringLiteral("address"), c.address);
    w.add(customer, QStringLiteral("city"), c.city);
    w.add(customer, QStringLiteral("attention"), c.attention);
    w.add(customer, QStringLiteral("phone"), c.phone);
    w.add(customer, QStringLiteral("fax"), c.fax);
    w.add(customer, QStringLiteral("email"), c.email);

    w.room(project, QStringLiteral("local"), *p.Room);
    w.room(project, QStringLiteral("surrounding"), *p.Surroundings);
}

// Reads a child by name when it is there.
struct Reader
{
    const XmlElement& parent;

    XmlElement child(const char* name) const { return parent.firstChildElement(name); }
    void text(const char* name, QString& target) const
    {
        const XmlElement e = child(name);
        if (!e.isNull())
            target = e.text();
    }
    void real(const char* name, double& target) const
    {
        const XmlElement e = child(name);
        if (!e.isNull())
            target = ParseReal(e.text());
    }
    void integer(const char* name, int& target) const
    {
        const XmlElement e = child(name);
        if (!e.isNull())
            target = ParseInteger(e.text());
    }
    template <typename Code> void code(const char* name, Code& target) const
    {
        int number = CodeNumber(target);
        integer(name, number);
        target = static_cast<Code>(number);
    }
    void flag(const char* name, bool& target) const
    {
        const XmlElement e = child(name);
        if (!e.isNull())
            target = FlagValue(e);
    }
    void spectrum(const char* name, WholeSpectrum& target) const
    {
        const XmlElement e = child(name);
        if (!e.isNull())
            ReadSpectrumXml(e, target);
    }
};

void ReadProject(const XmlElement& project, VProject& p)
{
    const Reader r{project};
    // The descriptive data is the first child, whatever its name.
    const XmlElement dataElement = project.firstChildElement();
    const Reader data{dataElement};
    data.text("projectname", p.ProjectName);
    data.text("constructionnr", p.ConstructionNr);
    data.text("projectby", p.MadeBy);
    data.text("projectfirm", p.Firm);
    data.text("projectphone", p.Phone);
    data.text("projectemail", p.Email);
    data.text("projectnote", p.Note);

    r.text("projectdate", p.ProjectDate);
    r.spectrum("reqattenuation", p.AttenuationReq);
    r.spectrum("reqsoundgeneration", p.GenerationReq);
    r.spectrum("lwbefore", p.LwBefore);
    r.real("sumlwbefore", p.SumLwBefore);
    const XmlElement sum = r.child("sumlwbefore");
    if (sum.hasAttributes())
        p.SumLwBeforeUnit = sum.attributeValue(0);
    r.integer("nrbefore", p.NrBefore);
    const XmlElement nr = r.child("nrbefore");
    if (nr.hasAttributes())
        p.NrUnit = nr.attributeValue(0);
    r.integer("nrafter", p.NrAfter);
    r.real("maxpressure", p.MaxPressure);
    r.real("maxflow", p.AirFlow);
    r.integer("currentdim1", p.ConnectionDim);
    r.integer("currentdim2", p.Height);
    r.code("calcmode", p.CalcMode);
    QString unit = p.NoiseUnit();
    r.text("currlwunit", unit);
    p.SetNoiseUnit(unit);
    p.ReqPerBand = false;
    r.flag("lwreqinfreq", p.ReqPerBand);
    r.code("system", p.System);
    r.integer("systemTypeEx", p.SystemTypeEx);
    r.flag("settingsshown", p.SettingsShown);
    p.PaFactor = 1.0;
    r.real("pafactor", p.PaFactor);
}

void ReadCustomer(const XmlElement& element, VCustomer& c)
{
    const Reader r{element};
    r.text("name", c.name);
    r.text("department", c.department);
    r.text("address", c.address);
    r.text("city", c.city);
    r.text("attention", c.attention);
    r.text("phone", c.phone);
    r.text("fax", c.fax);
    r.text("email", c.email);
}

// Runs `read`; a failure names `part` before its reason.
template <typename Read> void ReadPart(const QString& part, Read&& read)
{
    try {
        read();
    } catch (const std::exception& e) {
        throw std::runtime_error(
            QStringLiteral("%1: %2").arg(part, QString::fromUtf8(e.what())).toStdString());
    }
}

void ReadRoom(const XmlElement& element, VLocal& room, const XmlReadContext& context)
{
    if (!element.isNull())
        ReadPart(RoomPart(room), [&] { room.ReadXml(element, context); });
}

void ReadList(const XmlElement& root, const ListElement& list, VBaseList& components,
              const XmlReadContext& context)
{
    const XmlElement listElement = root.firstChildElement(list.name);
    int index = 0;
    for (XmlElement item = listElement.firstChildElement(); !item.isNull();
         item = item.nextSiblingElement(), ++index) {
        const QString className = item.firstChildElement().text();
        std::unique_ptr<VBaseComponent> component = CreateComponent(className, item);
        if (!component) {
            ReportMessage(QStringLiteral("Error loading object"));
            continue;
        }
        ReadPart(ComponentPart(list, index, className), [&] { component->ReadXml(item, context); });
        components.Append(std::move(component));
    }
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ProjectFileError(QStringLiteral("%1: cannot open: %2").arg(path, file.errorString()));
    // A file too large to be a project is refused before it is read into memory.
    if (file.size() > XmlDocument::MaxSize)
        throw ProjectFileError(QStringLiteral("%1: not a project file (it is larger than %2 MB)")
                                   .arg(path)
                                   .arg(XmlDocument::MaxSize >> 20));
    return file.readAll();
}

XmlDocument Parse(const QByteArray& bytes, const QString& path)
{
    XmlDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    if (!doc.setContent(bytes, &message, &line, &column))
        throw ProjectFileError(QStringLiteral("%1: not a project file (XML error at line %2, column %3: %4)")
                                   .arg(path)
                                   .arg(line)
                                   .arg(column)
                                   .arg(message));
    return doc;
}

// The file version times ten, compared as a number ("1.60", "1,6" and
// " 1.6 " are all 16); 0 when the file has none.
int VersionOf(const XmlDocument& doc)
{
    const QString version = doc.documentElement().firstChildElement("version").text().trimmed();
    if (version.isEmpty())
        return 0;
    ScopedDecimalSeparator point(QLatin1Char('.'));
    try {
        // Clamped: a huge number is no version, but must stay a whole number.
        return static_cast<int>(std::clamp(std::round(ParseReal(version) * 10), -1e9, 1e9));
    } catch (const std::exception&) {
        return 0;
    }
}

void SaveBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ProjectFileError(QStringLiteral("%1: cannot save: %2").arg(path, file.errorString()));
}

// ---- Old files ----

// Element names of an old outdoor room and what a surroundings calculation
// calls them. Old files are matched without regard to case; the names whose
// values change are written as the reader expects them.
const std::pair<QLatin1StringView, QLatin1StringView> SurroundingsNames[] = {
    {QLatin1StringView("local"), QLatin1StringView("surrounding")},
    {QLatin1StringView("supplycomp"), QLatin1StringView("outletcomp")},
    {QLatin1StringView("exhaustcomp"), QLatin1StringView("inletcomp")},
    {QLatin1StringView("lwpressureside"), QLatin1StringView("lwpressuresidesurrounding")},
    {QLatin1StringView("lwsuctionside"), QLatin1StringView("lwsuctionsidesurrounding")},
    {QLatin1StringView("calcmode"), QLatin1StringView("calcmode")},
    {QLatin1StringView("classtype"), QLatin1StringView("classtype")},
};

QString SurroundingsName(const QString& name)
{
    for (const auto& [from, to] : SurroundingsNames) {
        if (name.compare(from, Qt::CaseInsensitive) == 0)
            return to;
    }
    return name;
}

bool IsWholeNumber(const QString& text, int number)
{
    bool ok = false;
    return text.trimmed().toInt(&ok) == number && ok;
}

// A copy of `from` made in `to` as a surroundings calculation has it: the
// elements renamed, the room mode made the surroundings mode and a diffuser
// made a hood. Texts (names, notes) are copied as they are.
XmlElement SurroundingsCopy(XmlDocument& to, const XmlElement& from)
{
    const QString name = SurroundingsName(from.tagName());
    XmlElement copy = to.createElement(name);
    for (int i = 0; i < from.attributeCount(); ++i)
        copy.setAttribute(from.attributeName(i), from.attributeValue(i));
    QString text = from.text();
    if (name == QLatin1String("calcmode") && IsWholeNumber(text, CodeNumber(CalculationMode::Room)))
        text = QString::number(CodeNumber(CalculationMode::Surroundings));
    else if (name == QLatin1String("classtype") &&
             text.compare(QLatin1String("VGenericDiffusor"), Qt::CaseInsensitive) == 0)
        text = QStringLiteral("VGenericHood");
    if (!text.isEmpty())
        copy.setText(text);
    for (XmlElement child = from.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        copy.appendChild(SurroundingsCopy(to, child));
    return copy;
}

// The attenuation type of the room of an old file: "attenuationtypeid" when
// there, else "attenuationtype"; 0 when neither is a number.
int OldRoomType(const XmlDocument& doc)
{
    const XmlElement local = doc.documentElement()
                                 .firstChildElement(QStringLiteral("project"))
                                 .firstChildElement(QStringLiteral("local"));
    int type = 0;
    for (const char* name : {"attenuationtype", "attenuationtypeid"}) {
        const XmlElement e = local.firstChildElement(name);
        if (!e.isNull()) {
            bool ok = false;
            const int value = e.text().trimmed().toInt(&ok);
            type = ok ? value : 0;
        }
    }
    return type;
}

// A file before version 1.7 whose room is an outdoor one (attenuation type
// 6) holds a surroundings calculation; this is the document it becomes.
// Nothing for any other file.
std::optional<XmlDocument> ConvertedOldProject(const XmlDocument& doc)
{
    const int version = VersionOf(doc);
    if (version == 0 || version >= 17 || OldRoomType(doc) != 6)
        return std::nullopt;
    XmlDocument converted;
    converted.appendChild(SurroundingsCopy(converted, doc.documentElement()));
    converted.documentElement().firstChildElement("version").setText(FileFormatVersion);
    return converted;
}

// Writes `bytes` under the first free name of path.bak, path.1.bak,
// path.2.bak, ... and returns it; an existing file is never replaced.
QString WriteBackup(const QString& path, const QByteArray& bytes)
{
    for (int n = 0;; ++n) {
        const QString name =
            n == 0 ? path + QStringLiteral(".bak") : QStringLiteral("%1.%2.bak").arg(path).arg(n);
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const QFileInfo taken(name);
            if (taken.exists() || taken.isSymLink())
                continue;
            throw ProjectFileError(QStringLiteral("%1: cannot save: %2").arg(name, file.errorString()));
        }
        const bool written = file.write(bytes) == bytes.size() && file.flush();
        file.close();
        if (!written || file.error() != QFileDevice::NoError) {
            const QString reason = file.errorString();
            file.remove();
            throw ProjectFileError(QStringLiteral("%1: cannot save: %2").arg(name, reason));
        }
        return name;
    }
}

// Replaces the old file with its converted document, its original kept beside it.
void SaveConverted(const QString& path, const QByteArray& original, const XmlDocument& converted)
{
    const QString backup = WriteBackup(path, original);
    try {
        SaveBytes(path, converted.toByteArray(2));
    } catch (const ProjectFileError&) {
        QFile::remove(backup);
        throw;
    }
}

} // namespace

QByteArray ProjectFileBytes(VProject& project)
{
    ScopedCurrentProject current(project);
    XmlDocument doc;
    Writer w{doc, project.FileName, {}};
    XmlElement root = doc.createElement(QStringLiteral("zentrasound"));
    doc.appendChild(root);
    w.add(root, QStringLiteral("version"), FileFormatVersion);
    w.add(root, QStringLiteral("appname"), QStringLiteral("Zentrasound ") + project.ProgramVersion);
    WriteProject(w, root, project);
    for (const ListElement& list : ListElements)
        w.list(root, list, project.*list.list);
    for (const auto& check : w.roomChecks)
        check();

    return doc.toByteArray(2);
}

void WriteProjectFile(VProject& project, const QString& path)
{
    const QString previousName = project.FileName;
    project.FileName = path;
    try {
        SaveBytes(path, ProjectFileBytes(project));
    } catch (...) {
        project.FileName = previousName;
        throw;
    }
    project.Changed = false;
}

bool ConvertOldProjectFile(const QString& path)
{
    const QByteArray bytes = ReadBytes(path);
    const std::optional<XmlDocument> converted = ConvertedOldProject(Parse(bytes, path));
    if (!converted)
        return false;
    SaveConverted(path, bytes, *converted);
    return true;
}

std::unique_ptr<VProject> LoadProjectFile(const QString& path, OldFileConversion conversion)
{
    const QByteArray bytes = ReadBytes(path);
    ScopedDecimalSeparator point(QLatin1Char('.'));
    XmlDocument doc = Parse(bytes, path);
    bool differsFromFile = false;
    if (std::optional<XmlDocument> converted = ConvertedOldProject(doc)) {
        differsFromFile = true;
        if (conversion == OldFileConversion::InPlace) {
            try {
                SaveConverted(path, bytes, *converted);
                differsFromFile = false;
            } catch (const ProjectFileError& e) {
                ReportMessage(
                    QStringLiteral("%1: converted in memory only, as the converted file could not be "
                                   "saved (%2)")
                        .arg(path, e.text()));
            }
        }
        doc = std::move(*converted);
    }
    const int version = VersionOf(doc);
    if (version == 0)
        throw ProjectFileError(QStringLiteral("%1: not a project file (it has no version)").arg(path));

    auto project = std::make_unique<VProject>();
    ScopedCurrentProject current(*project);
    const XmlReadContext context{version};
    const XmlElement root = doc.documentElement();
    try {
        const XmlElement projectElement = root.firstChildElement(QStringLiteral("project"));
        ReadProject(projectElement, *project);
        ReadRoom(projectElement.firstChildElement(QStringLiteral("local")), *project->Room, context);
        if (version > 17)
            ReadRoom(projectElement.firstChildElement(QStringLiteral("surrounding")), *project->Surroundings,
                     context);
        const XmlElement customer = projectElement.firstChildElement(QStringLiteral("customer"));
        if (!customer.isNull())
            ReadCustomer(customer, *project->Customer);

        for (const ListElement& list : ListElements) {
            if (version >= list.fromVersion)
                ReadList(root, list, project.get()->*list.list, context);
        }
    } catch (const ProjectFileError&) {
        throw;
    } catch (const std::exception& e) {
        throw ProjectFileError(
            QStringLiteral("%1: damaged project file: %2").arg(path, QString::fromUtf8(e.what())));
    }
    project->FileName = path;
    project->Changed = differsFromFile;
    return project;
}

} // namespace zs
