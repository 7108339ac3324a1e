/*
 * Checks a library product against a component's product source and applies it: TakePanelProduct
 * sets the product only when PanelProductRefusal gives no reason.
 */
#include "room/panelproducts.h"

#include "components/basecomponent.h"
#include "library/product.h"
#include "project/projectfile.h"

#include <typeinfo>

namespace zs {

QString PanelProductRefusal(const VBaseComponent& component, const VHashProduct& product, const QString& key)
{
    const std::optional<ProductSource> source = component.PanelProductSource();
    if (!source)
        return {};
    if (!source->classes.isEmpty()) {
        if (source->classes.contains(product.ClassName))
            return {};
        return QStringLiteral("product \"%1\": %2 not supported").arg(key, product.ClassName);
    }
    // A source that is not required and lists no classes takes any product.
    if (!source->required)
        return {};
    // With a required source, the product class must build a component of exactly this component's
    // dynamic type; a name that builds nothing is refused.
    const auto modelled = CreateComponent(product.ClassName, XmlElement());
    if (modelled) {
        const VBaseComponent& made = *modelled;
        if (typeid(made) == typeid(component))
            return {};
    }
    return QStringLiteral("product \"%1\" is a %2, not a %3")
        .arg(key, product.ClassName.isEmpty() ? QStringLiteral("product without class") : product.ClassName,
             component.classtype);
}

QString TakePanelProduct(VBaseComponent& component, const VHashProduct& product, const QString& key,
                         const XmlElement& kept)
{
    const QString refusal = PanelProductRefusal(component, product, key);
    if (!refusal.isEmpty())
        return refusal;
    component.SetProduct(product);
    // Read after SetProduct so the user's kept keys override the product's values.
    component.ReadXml(kept, XmlReadContext{});
    return {};
}

} // namespace zs
