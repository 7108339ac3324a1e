// project show | recalc

#include "cli.h"
#include "warningsjson.h"

#include "acoustics/languagetext.h"
#include "acoustics/textutil.h"
#include "library/libraryfile.h"
#include "library/stores.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "project/recalc.h"
#include "room/local.h"
#include "room/roomvalidity.h"

#include <QDir>
#include <QJsonArray>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace zs::cli {

namespace {

// Builds one component's object: its stored inputs and spectra as they are, then the after-levels,
// the three totals and the warnings, all of which the component computes when asked.
QJsonObject ComponentJson(VBaseComponent& c)
{
    QJsonObject o;
    o.insert(QStringLiteral("classtype"), c.classtype);
    o.insert(QStringLiteral("label"), c.label);
    o.insert(QStringLiteral("productname"), c.productname);
    o.insert(QStringLiteral("flow"), c.flow);
    o.insert(QStringLiteral("pressure"), c.pressure);
    o.insert(QStringLiteral("lwbefore"), JsonBands(c.lwbefore));
    o.insert(QStringLiteral("attenuation"), JsonBands(c.attenuation));
    o.insert(QStringLiteral("soundgeneration"), JsonBands(c.soundgeneration));
    // No after-spectrum is stored; JsonBandsOf calls the lambda once per band index k, and the
    // lambda asks the component for that band's level.
    o.insert(QStringLiteral("lwafter"), JsonBandsOf([&](int k) { return c.LwAfter(k); }));
    o.insert(QStringLiteral("sumlwbefore"), c.TotalLwBefore());
    o.insert(QStringLiteral("sumlwafter"), c.TotalLwAfter());
    o.insert(QStringLiteral("totalgeneration"), c.TotalGeneration());
    InsertWarnings(o, ComponentWarnings(c));
    return o;
}

// One object per entry, in the list's order; each entry is dereferenced, so the list must hold no
// null pointers.
QJsonArray ListJson(VBaseList& list)
{
    QJsonArray array;
    for (const auto& c : list)
        array.append(ComponentJson(*c));
    return array;
}

// The room's inputs and its levels; `mode` makes it the current room.
QJsonObject RoomJson(VProject& project, VLocal& room, CalculationMode mode)
{
    // The room's levels and warnings depend on the project's mode, so the mode is switched for
    // this room and put back at the end; the caller sees the project's mode as it was.
    const CalculationMode previousMode = project.CalcMode;
    project.CalcMode = mode;
    QJsonObject o;
    o.insert(QStringLiteral("roomname"), room.roomname);
    o.insert(QStringLiteral("reqlp"), room.reqlp);
    o.insert(QStringLiteral("length"), room.length);
    o.insert(QStringLiteral("width"), room.width);
    o.insert(QStringLiteral("height"), room.height);
    o.insert(QStringLiteral("attenuationtypeid"), room.attenuationtypeid);
    o.insert(QStringLiteral("alfavalue"), room.alfavalue);
    o.insert(QStringLiteral("octavets"), room.octavets);
    o.insert(QStringLiteral("tsarray"), JsonBands(room.tsarray));
    o.insert(QStringLiteral("supplyatt"), JsonBands(room.supplyatt));
    o.insert(QStringLiteral("exhaustatt"), JsonBands(room.exhaustatt));
    o.insert(QStringLiteral("otheratt"), JsonBands(room.otheratt));
    o.insert(QStringLiteral("sdistance"), room.sdistance);
    o.insert(QStringLiteral("scount"), room.scount);
    o.insert(QStringLiteral("splacement"), room.splacement);
    o.insert(QStringLiteral("edistance"), room.edistance);
    o.insert(QStringLiteral("ecount"), room.ecount);
    o.insert(QStringLiteral("eplacement"), room.eplacement);
    o.insert(QStringLiteral("odistance"), room.odistance);
    o.insert(QStringLiteral("ocount"), room.ocount);
    o.insert(QStringLiteral("oplacement"), room.oplacement);
    o.insert(QStringLiteral("benifitsupply"), room.benifitsupply);
    // Only the numbers of supply and exhaust devices are written, not the devices themselves.
    o.insert(QStringLiteral("supplyDevices"), static_cast<int>(room.SupplyDevices().size()));
    o.insert(QStringLiteral("exhaustDevices"), static_cast<int>(room.ExhaustDevices().size()));
    // The other noise source appears as its product name, or as an empty string when the room has
    // none.
    o.insert(QStringLiteral("otherNoise"), room.OtherNoise() ? room.OtherNoise()->productname : QString());
    const int total = room.TotalLevel();
    o.insert(QStringLiteral("lp"), JsonBandsOf([&](int k) { return room.TotalLp(k); }));
    o.insert(QStringLiteral("lpsupply"), JsonBandsOf([&](int k) { return room.SupplyLp(k); }));
    o.insert(QStringLiteral("lpexhaust"), JsonBandsOf([&](int k) { return room.ExhaustLp(k); }));
    o.insert(QStringLiteral("lpother"), JsonBandsOf([&](int k) { return room.OtherLp(k); }));
    o.insert(QStringLiteral("TotalLevel"), total);
    o.insert(QStringLiteral("SupplyRequirement"), room.SupplyRequirement());
    o.insert(QStringLiteral("ExhaustRequirement"), room.ExhaustRequirement());
    // Warnings depend on the project's room window option as well as on the room.
    InsertWarnings(o, RoomWarnings(room, project.RoomWindowOption));
    // Restored so the next room starts from the same mode and the project keeps the mode it had.
    project.CalcMode = previousMode;
    return o;
}

QJsonObject ProjectJson(VProject& p)
{
    // Held for the whole function, so every value below, room levels included, is built while p is
    // the current project.
    ScopedCurrentProject current(p);
    QJsonObject project;
    project.insert(QStringLiteral("projectname"), p.ProjectName);
    project.insert(QStringLiteral("projectdate"), p.ProjectDate);
    project.insert(QStringLiteral("constructionnr"), p.ConstructionNr);
    project.insert(QStringLiteral("projectby"), p.MadeBy);
    project.insert(QStringLiteral("projectfirm"), p.Firm);
    project.insert(QStringLiteral("projectphone"), p.Phone);
    project.insert(QStringLiteral("projectemail"), p.Email);
    project.insert(QStringLiteral("projectnote"), p.Note);
    project.insert(QStringLiteral("reqattenuation"), JsonBands(p.AttenuationReq));
    project.insert(QStringLiteral("reqsoundgeneration"), JsonBands(p.GenerationReq));
    project.insert(QStringLiteral("lwbefore"), JsonBands(p.LwBefore));
    project.insert(QStringLiteral("sumlwbefore"), p.SumLwBefore);
    project.insert(QStringLiteral("nrbefore"), p.NrBefore);
    project.insert(QStringLiteral("nrafter"), p.NrAfter);
    project.insert(QStringLiteral("maxpressure"), p.MaxPressure);
    project.insert(QStringLiteral("maxflow"), p.AirFlow);
    project.insert(QStringLiteral("currentdim1"), p.ConnectionDim);
    project.insert(QStringLiteral("currentdim2"), p.Height);
    // The mode written is the project's own; RoomJson switches it only while building a room and
    // restores it afterwards.
    project.insert(QStringLiteral("calcmode"), CodeNumber(p.CalcMode));
    project.insert(QStringLiteral("currlwunit"), p.NoiseUnit());
    project.insert(QStringLiteral("lwreqinfreq"), p.ReqPerBand);
    project.insert(QStringLiteral("system"), CodeNumber(p.System));
    project.insert(QStringLiteral("systemTypeEx"), p.SystemTypeEx);
    project.insert(QStringLiteral("settingsshown"), p.SettingsShown);
    project.insert(QStringLiteral("pafactor"), p.PaFactor);

    QJsonObject customer;
    // Dereferenced without a check: a project shown here must have a customer.
    const VCustomer& c = *p.Customer;
    customer.insert(QStringLiteral("name"), c.name);
    customer.insert(QStringLiteral("department"), c.department);
    customer.insert(QStringLiteral("address"), c.address);
    customer.insert(QStringLiteral("city"), c.city);
    customer.insert(QStringLiteral("attention"), c.attention);
    customer.insert(QStringLiteral("phone"), c.phone);
    customer.insert(QStringLiteral("fax"), c.fax);
    customer.insert(QStringLiteral("email"), c.email);

    // The top level keeps the project fields, the customer, the five component lists and the two
    // rooms under separate keys.
    QJsonObject result;
    result.insert(QStringLiteral("file"), p.FileName);
    result.insert(QStringLiteral("project"), project);
    result.insert(QStringLiteral("customer"), customer);
    result.insert(QStringLiteral("silencercomp"), ListJson(p.SilencerList));
    result.insert(QStringLiteral("supplycomp"), ListJson(p.SupplyChain));
    result.insert(QStringLiteral("exhaustcomp"), ListJson(p.ExhaustChain));
    result.insert(QStringLiteral("inletcomp"), ListJson(p.InletChain));
    result.insert(QStringLiteral("outletcomp"), ListJson(p.OutletChain));
    // Each room is built under its own mode: the room under Room, the surroundings under
    // Surroundings.
    result.insert(QStringLiteral("local"), RoomJson(p, *p.Room, CalculationMode::Room));
    result.insert(QStringLiteral("surrounding"), RoomJson(p, *p.Surroundings, CalculationMode::Surroundings));
    return result;
}

// The catalogue is optional for these commands: a project file carries its
// components' values. A folder named on the command line must load, though.
void LoadStores(const QString& dataOption)
{
    // The default folder is Data/ beside the program; a named folder is made absolute and given a
    // trailing slash so file names can be appended, e.g. "lib" becomes "<current folder>/lib/".
    const QString folder = dataOption.isEmpty() ? ProgramFolder() + QStringLiteral("Data/")
                                                : QDir(dataOption).absolutePath() + QLatin1Char('/');
    // Only the default folder is tested for Silencer.dlb; without that file nothing is loaded and
    // the command works from the project's stored values. A named folder always goes on to
    // loading.
    if (dataOption.isEmpty() && !QFile::exists(folder + QStringLiteral("Silencer.dlb")))
        return;
    CreateStartupStores(false, folder);
    CreateTextLists();
    ComputeAvailability();
}

// Recalculates the project; with `recompute` every component is first computed
// again from its product and its stored inputs, and what stays as stored is told.
void Recalculate(VProject& project, bool recompute)
{
    // Without recompute, RecalculateProject does all the work and no user store is read here.
    if (!recompute) {
        RecalculateProject(project);
        return;
    }
    // The user's own stores are read where their files are; nothing is written.
    ProductStores stores = LoadedProductStores();
    // Owns the stores read here; `stores` holds only raw pointers to them, so this vector must
    // live until RecomputeProject has run, as it does to the end of the function.
    std::vector<std::unique_ptr<tStringHash>> userStores;
    // Two user stores, each with its file name and capacity: one already among the stores is left
    // as it is, and one whose file does not exist is skipped.
    for (const auto& [name, capacity] :
         {std::pair{OwnFileName, OwnCapacity}, {GenericFileName, GenericCapacity}}) {
        const QString path = UserStoreFile(name);
        if (stores.contains(QLatin1String(name)) || !QFile::exists(path))
            continue;
        userStores.push_back(ReadLibraryStore(path, capacity));
        stores.insert(QLatin1String(name), userStores.back().get());
    }
    // Each line RecomputeProject returns goes to standard error, keeping standard output for the
    // JSON of show.
    for (const QString& line : RecomputeProject(project, stores))
        PrintError(line);
}

// Takes every option before the positional file, then refuses anything left over; the catalogue is
// loaded before the project file is read, and the file is never written.
int Show(Arguments& args)
{
    const QString data = args.takeOption(QStringLiteral("--data"));
    const bool recompute = args.takeFlag(QStringLiteral("--recompute"));
    // --recompute implies --recalc: giving it alone still recalculates.
    const bool recalc = args.takeFlag(QStringLiteral("--recalc")) || recompute;
    const QString file = args.takePositional(QStringLiteral("project file"));
    args.expectEnd();
    LoadStores(data);
    auto project = LoadProjectFile(file);
    if (recalc)
        Recalculate(*project, recompute);
    PrintJson(ProjectJson(*project));
    return Ok;
}

// Always recalculates and writes the result to the -o file; the input file is only read.
int Recalc(Arguments& args)
{
    const QString data = args.takeOption(QStringLiteral("--data"));
    const QString output = args.takeOption(QStringLiteral("--output"), QStringLiteral("-o"));
    // An absent -o and an empty one are both refused, before any other option is read.
    if (output.isEmpty())
        throw UsageError("project recalc needs -o OUT.zs4");
    const bool recompute = args.takeFlag(QStringLiteral("--recompute"));
    const QString file = args.takePositional(QStringLiteral("project file"));
    args.expectEnd();
    LoadStores(data);
    auto project = LoadProjectFile(file);
    Recalculate(*project, recompute);
    WriteProjectFile(*project, output);
    // The confirmation goes to standard error, like the recompute lines, so standard output stays
    // empty.
    std::fprintf(stderr, "%s: recalculated\n", qPrintable(output));
    return Ok;
}

} // namespace

// `stores` is created before either subcommand and lives until it returns; any subcommand but show
// and recalc is a usage error.
int RunProjectCommand(Arguments& args, const QString& sub)
{
    ScopedStores stores;
    if (sub == QLatin1String("show"))
        return Show(args);
    if (sub == QLatin1String("recalc"))
        return Recalc(args);
    throw UsageError(QStringLiteral("project takes show or recalc, not \"%1\"").arg(sub).toStdString());
}

} // namespace zs::cli
