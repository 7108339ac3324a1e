#pragma once

#include <QString>

namespace zs {

class VBaseComponent;
struct VHashProduct;

// Why a room panel refuses the product for the component, naming the product
// by `key`; empty when it takes it. A class takes the product classes of its
// product source; where that lists none, a class computed from its catalogue
// product takes the classes a project file reads as the class itself, and any
// other class takes any product.
QString PanelProductRefusal(const VBaseComponent& component, const VHashProduct& product, const QString& key);

} // namespace zs
