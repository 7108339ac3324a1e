#include "project/projectfile.h"

#include "acoustics/messagesink.h"
#include "acoustics/textutil.h"
#include "components/basecomponent.h"
#include "project/project.h"
#include "xml/xmlutil.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <cmath>
#include <optional>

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

struct Writer
{
    XmlDocument& doc;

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
    void spectrum(XmlElement& parent, const QString& name, const WholeSpectrum& bands)
    {
        XmlElement e = add(parent, name);
        WriteSpectrumXml(doc, e, bands);
    }
    void list(XmlElement& root, const QString& listName, const QString& itemName, VBaseList& list)
    {
        XmlElement e = add(root, listName);
        for (const auto& component : list) {
            XmlElement item = add(e, itemName);
            component->WriteXml(doc, item);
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
    w.add(project, QStringLiteral("sumlwbefore"), FormatReal(p.SumLwBefore))
        .setAttribute(QStringLiteral("Unit"), p.SumLwBeforeUnit);
    w.add(project, QStringLiteral("nrbefore"), QString::number(p.NrBefore))
        .setAttribute(QStringLiteral("Unit"), p.NrUnit);
    w.add(project, QStringLiteral("nrafter"), QString::number(p.NrAfter))
        .setAttribute(QStringLiteral("Unit"), p.NrUnit);
    w.add(project, QStringLiteral("maxpressure"), FormatReal(p.MaxPressure));
    w.add(project, QStringLiteral("maxflow"), FormatReal(p.AirFlow));
    w.add(project, QStringLiteral("currentdim1"), QString::number(p.ConnectionDim));
    w.add(project, QStringLiteral("currentdim2"), QString::number(p.Height));
    w.add(project, QStringLiteral("calcmode"), QString::number(CodeNumber(p.CalcMode)));
    w.add(project, QStringLiteral("currlwunit"), p.NoiseUnit());
    w.add(project, QStringLiteral("lwreqinfreq"), FlagText(p.ReqPerBand));
    w.add(project, QStringLiteral("system"), QString::number(CodeNumber(p.System)));
    w.add(project, QStringLiteral("systemTypeEx"), QString::number(p.SystemTypeEx));
    w.add(project, QStringLiteral("settingsshown"), FlagText(p.SettingsShown));
    w.add(project, QStringLiteral("pafactor"), FormatReal(p.PaFactor));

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

    XmlElement local = w.addUnprinted(project, QStringLiteral("local"));
    p.Room->WriteXml(w.doc, local);
    XmlElement surrounding = w.addUnprinted(project, QStringLiteral("surrounding"));
    p.Surroundings->WriteXml(w.doc, surrounding);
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

void ReadList(const XmlElement& root, const char* name, VBaseList& list, const XmlReadContext& context)
{
    const XmlElement listElement = root.firstChildElement(name);
    for (XmlElement item = listElement.firstChildElement(); !item.isNull();
         item = item.nextSiblingElement()) {
        const QString className = item.firstChildElement().text();
        std::unique_ptr<VBaseComponent> component = CreateComponent(className, item);
        if (!component) {
            ReportMessage(QStringLiteral("Error loading object"));
            continue;
        }
        component->ReadXml(item, context);
        list.Append(std::move(component));
    }
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ProjectFileError(QStringLiteral("%1: cannot open: %2").arg(path, file.errorString()));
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

// The file version times ten; 0 when the file has none.
int VersionOf(const XmlDocument& doc, QString* text = nullptr)
{
    const QString version = doc.documentElement().firstChildElement("version").text().trimmed();
    if (text)
        *text = version;
    if (version.isEmpty())
        return 0;
    ScopedDecimalSeparator point(QLatin1Char('.'));
    try {
        return static_cast<int>(std::lround(ParseReal(version) * 10));
    } catch (const std::exception&) {
        return 0;
    }
}

// The version of a document read from the root's "version" element, times
// ten; 0 when it cannot be told this way.
int VersionText(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    if (!reader.readNextStartElement())
        return 0;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("version")) {
            reader.skipCurrentElement();
            continue;
        }
        bool ok = false;
        const double version =
            reader.readElementText().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? static_cast<int>(std::lround(version * 10)) : 0;
    }
    return 0;
}

void SaveBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ProjectFileError(QStringLiteral("%1: cannot save: %2").arg(path, file.errorString()));
}

} // namespace

QByteArray ProjectFileBytes(VProject& project)
{
    ScopedCurrentProject current(project);
    XmlDocument doc;
    Writer w{doc};
    XmlElement root = doc.createElement(QStringLiteral("zentrasound"));
    doc.appendChild(root);
    w.add(root, QStringLiteral("version"), FileFormatVersion);
    w.add(root, QStringLiteral("appname"), QStringLiteral("Zentrasound ") + project.ProgramVersion);
    WriteProject(w, root, project);
    w.list(root, QStringLiteral("silencercomp"), QStringLiteral("silencers"), project.SilencerList);
    w.list(root, QStringLiteral("supplycomp"), QStringLiteral("s_component"), project.SupplyChain);
    w.list(root, QStringLiteral("exhaustcomp"), QStringLiteral("e_component"), project.ExhaustChain);
    w.list(root, QStringLiteral("inletcomp"), QStringLiteral("e_component"), project.InletChain);
    w.list(root, QStringLiteral("outletcomp"), QStringLiteral("s_component"), project.OutletChain);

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

std::optional<QByteArray> ConvertedOldProject(const QByteArray& bytes, const QString& path)
{
    // Current files need no conversion; their version is found without
    // building the whole document.
    const int quickVersion = VersionText(bytes);
    if (quickVersion >= 17)
        return std::nullopt;
    const XmlDocument doc = Parse(bytes, path);
    QString versionText;
    const int version = VersionOf(doc, &versionText);
    if (version == 0 || version >= 17)
        return std::nullopt;
    const XmlElement local = doc.documentElement()
                                 .firstChildElement(QStringLiteral("project"))
                                 .firstChildElement(QStringLiteral("local"));
    int type = 0;
    const XmlElement oldType = local.firstChildElement(QStringLiteral("attenuationtype"));
    const XmlElement newType = local.firstChildElement(QStringLiteral("attenuationtypeid"));
    bool ok = false;
    if (!oldType.isNull()) {
        const int value = oldType.text().trimmed().toInt(&ok);
        type = ok ? value : 0;
    }
    if (!newType.isNull()) {
        const int value = newType.text().trimmed().toInt(&ok);
        type = ok ? value : 0;
    }
    if (type != 6)
        return std::nullopt;

    // The version as the shortest decimal text, as written in the file's own
    // form, e.g. "1.6".
    const QString shortVersion = QString::number(version / 10.0, 'g', 15);
    QString text = QString::fromUtf8(bytes);
    auto calcMode = [](CalculationMode mode) {
        return QStringLiteral("<calcmode>%1</calcmode>").arg(CodeNumber(mode));
    };
    const std::pair<QString, QString> replacements[] = {
        {QStringLiteral("<version>") + shortVersion + QStringLiteral("</version>"),
         QStringLiteral("<version>1.9</version>")},
        {calcMode(CalculationMode::Room), calcMode(CalculationMode::Surroundings)},
        {QStringLiteral("<local"), QStringLiteral("<surrounding")},
        {QStringLiteral("</local"), QStringLiteral("</surrounding")},
        {QStringLiteral("VGenericDiffusor"), QStringLiteral("VGenericHood")},
        {QStringLiteral("supplycomp"), QStringLiteral("outletcomp")},
        {QStringLiteral("exhaustcomp"), QStringLiteral("inletcomp")},
        {QStringLiteral("lwpressureside"), QStringLiteral("lwpressuresidesurrounding")},
        {QStringLiteral("lwsuctionside"), QStringLiteral("lwsuctionsidesurrounding")},
    };
    for (const auto& [from, to] : replacements)
        text.replace(from, to, Qt::CaseInsensitive);
    return text.toUtf8();
}

bool ConvertOldProjectFile(const QString& path)
{
    const QByteArray bytes = ReadBytes(path);
    const std::optional<QByteArray> converted = ConvertedOldProject(bytes, path);
    if (!converted)
        return false;
    // Keep the user's original beside the converted file.
    const QString backup = path + QStringLiteral(".bak");
    QFile::remove(backup);
    SaveBytes(backup, bytes);
    SaveBytes(path, *converted);
    return true;
}

std::unique_ptr<VProject> LoadProjectFile(const QString& path, OldFileConversion conversion)
{
    if (conversion == OldFileConversion::InPlace)
        ConvertOldProjectFile(path);
    QByteArray bytes = ReadBytes(path);
    if (conversion == OldFileConversion::InMemory) {
        if (std::optional<QByteArray> converted = ConvertedOldProject(bytes, path))
            bytes = std::move(*converted);
    }
    ScopedDecimalSeparator point(QLatin1Char('.'));
    const XmlDocument doc = Parse(bytes, path);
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
        const XmlElement local = projectElement.firstChildElement(QStringLiteral("local"));
        if (!local.isNull())
            project->Room->ReadXml(local, context);
        if (version > 17) {
            const XmlElement surrounding = projectElement.firstChildElement(QStringLiteral("surrounding"));
            if (!surrounding.isNull())
                project->Surroundings->ReadXml(surrounding, context);
        }
        const XmlElement customer = projectElement.firstChildElement(QStringLiteral("customer"));
        if (!customer.isNull())
            ReadCustomer(customer, *project->Customer);

        ReadList(root, "silencercomp", project->SilencerList, context);
        ReadList(root, "supplycomp", project->SupplyChain, context);
        ReadList(root, "exhaustcomp", project->ExhaustChain, context);
        if (version > 17) {
            ReadList(root, "inletcomp", project->InletChain, context);
            ReadList(root, "outletcomp", project->OutletChain, context);
        }
    } catch (const ProjectFileError&) {
        throw;
    } catch (const std::exception& e) {
        throw ProjectFileError(
            QStringLiteral("%1: damaged project file: %2").arg(path, QString::fromUtf8(e.what())));
    }
    project->FileName = path;
    return project;
}

} // namespace zs
