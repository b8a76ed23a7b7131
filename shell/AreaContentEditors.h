#pragma once

#include "model/LedAreaPropertyGrid.h"

class CLedDialogFactory;
class QWidget;

// What the areas' grid buttons open in the program: file dialogs, and the rich-text and table
// editors from the dialog factory.
class CAreaContentEditors : public IAreaContentEditors
{
public:
    explicit CAreaContentEditors(QWidget* parent) : m_pParent(parent) {}

    // Where the content editors come from (none: the rich-text and table buttons open nothing).
    void SetDialogFactory(const CLedDialogFactory* factory) { m_pFactory = factory; }

    QString ChooseFile(const QString& title, const QString& filter, const QString& folder) override;
    QString EditRichText(CLedAreaObj* area, const QString& path, int width, int height) override;
    QString EditTable(CLedAreaObj* area, const QString& path, int width, int height) override;

    // A filter of "caption|patterns|caption|patterns||" form (patterns separated by ';') as
    // the file dialog takes it: "caption (pattern pattern)" lines. Other text is kept.
    static QString DialogFilter(const QString& filter);

private:
    QWidget* m_pParent;
    const CLedDialogFactory* m_pFactory = nullptr;
};
