#pragma once

#include <QObject>
#include <QString>

namespace QtCommon
{
// File and folder dialogs for the page, published as "ui_extensions" (whose dialogs:
// ui/FolderBrowser.h).
class UIExtensions : public QObject
{
    Q_OBJECT

public slots:
    QString ShowSaveFileDialog(QString file_name);
    QString ShowChooseFolderDialog(bool include_files, bool allow_cd_drive);
    QString ShowChooseFileDialog();
};
}
