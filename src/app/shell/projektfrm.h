#pragma once
#include <QDialog>
namespace zs {
class ProjectDocument;
class TProjektFrm : public QDialog { public: explicit TProjektFrm(ProjectDocument&, QWidget* parent = nullptr) : QDialog(parent) {} };
}
