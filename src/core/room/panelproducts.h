#pragma once

#include <QString>

namespace zs {

class VBaseComponent;
class XmlElement;
struct VHashProduct;

// Why a room panel refuses the product for the component, naming the product
// by `key`; empty when it takes it. A class takes the product classes of its
// product source; where that lists none, a class computed from its catalogue
// product takes the classes a project file reads as the class itself, and any
// other class takes any product.
QString PanelProductRefusal(const VBaseComponent& component, const VHashProduct& product, const QString& key);

// The component takes the product as its room panel does: refused (the reason
// from PanelProductRefusal) and left as it was when the panel does not take it;
// otherwise SetProduct, then the values of `kept` (an element with the keys
// that stay the user's) are read again over what the product set. Empty when
// taken.
QString TakePanelProduct(VBaseComponent& component, const VHashProduct& product, const QString& key,
                         const XmlElement& kept);

} // namespace zs
