#pragma once
#include <QDialog>
namespace zs {
class TImportDataFrm : public QDialog { public: explicit TImportDataFrm(QWidget* parent = nullptr) : QDialog(parent) {} void SetStartFolder(const QString&) {} };
}
