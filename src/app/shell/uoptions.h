#pragma once
#include <QDialog>
namespace zs {
class ProjectDocument;
class TuOptions : public QDialog { public: explicit TuOptions(ProjectDocument&, QWidget* parent = nullptr) : QDialog(parent) {} };
}
