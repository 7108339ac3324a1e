// The keys a user gives for each component class, and the example built from them.

#include "components/componentkeys.h"

#include "library/hashtable.h"
#include "library/stores.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace zs {
namespace {

QStringList Names(const QList<ComponentKey>& keys)
{
    QStringList names;
    for (const ComponentKey& key : keys)
        names.append(key.name);
    return names;
}

TEST(ComponentKeys, NamesReadAsAnotherClassTakeItsKeysAndOthersHaveNone)
{
    EXPECT_EQ(Names(ComponentKeys(QStringLiteral("VCircJetRoofTop"))),
              Names(ComponentKeys(QStringLiteral("VCircRoofTop"))));
    EXPECT_EQ(Names(ComponentKeys(QStringLiteral("VGrillCircBoxTop"))),
              Names(ComponentKeys(QStringLiteral("VRectDiffusorCircBox"))));
    for (const char* none : {"VCircSilencer", "VRectBendSilencer", "VDummyLocal", "VFlexHose", ""})
        EXPECT_TRUE(ComponentKeys(QLatin1String(none)).isEmpty()) << none;
    for (const QString& name : KeyedComponentClasses()) {
        QStringList names = Names(ComponentKeys(name));
        EXPECT_EQ(names.removeDuplicates(), 0) << name.toStdString();
    }
}

std::unique_ptr<VHashProduct> Damper(int id, const char* className, double flow)
{
    auto p = std::make_unique<VHashProduct>();
    p->ProductId = id;
    p->ClassName = QLatin1String(className);
    p->NominalFlow = flow;
    p->NominalPressure = 35;
    return p;
}

TEST(ComponentKeys, TheExampleTakesTheFirstProductThePanelTakes)
{
    tStringHash store(DamperCapacity);
    store.AddProduct(QStringLiteral("9003:0:0:0:0:0"), Damper(9003, "VCircDamper", 250));
    store.AddProduct(QStringLiteral("9001:0:0:0:0:0"), Damper(9001, "VIrisDamper", 100));
    store.AddProduct(QStringLiteral("9002:0:0:0:0:0"), Damper(9002, "VCircBalancingDamper", 180));

    const QJsonObject damper = ComponentExample(QStringLiteral("VCircDamper"), &store);
    EXPECT_EQ(damper.value("classtype").toString(), QStringLiteral("VCircDamper"));
    EXPECT_EQ(damper.value("hkey").toString(), QStringLiteral("9002:0:0:0:0:0"));
    EXPECT_EQ(damper.value("flow").toDouble(), 180);
    EXPECT_EQ(damper.value("pressure").toDouble(), 35);

    // Without a store there is no key; a class whose product is optional takes none.
    EXPECT_FALSE(ComponentExample(QStringLiteral("VCircDamper"), nullptr).contains("hkey"));
    EXPECT_FALSE(ComponentExample(QStringLiteral("VFanObject"), &store).contains("hkey"));
    EXPECT_TRUE(ComponentExample(QStringLiteral("VCircSilencer"), &store).isEmpty());
}

// The README lists every class with its keys in the table's order; names
// read as the same class share a line.
TEST(ComponentKeys, TheReadmeListsTheKeysOfEveryClass)
{
    QFile readme(QDir::cleanPath(QStringLiteral(ZS_TEST_DATA_DIR "/../../README.md")));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    std::map<QString, QString> listed;
    const QRegularExpression line(QStringLiteral("^- ((?:`\\w+`(?:, )?)+): (`.*)$"),
                                  QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(QString::fromUtf8(readme.readAll())); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        for (QString name : match.captured(1).split(QStringLiteral(", ")))
            listed[name.remove(QLatin1Char('`'))] = match.captured(2);
    }
    for (const QString& name : KeyedComponentClasses()) {
        QStringList quoted;
        for (const QString& key : Names(ComponentKeys(name)))
            quoted.append(QLatin1Char('`') + key + QLatin1Char('`'));
        EXPECT_EQ(listed[name], quoted.join(QStringLiteral(", "))) << name.toStdString();
    }
}

} // namespace
} // namespace zs
