#pragma once

#include "pages/LedObjPropertyBaseDlg.h"

class CLedTextObj;

// The page of a text area: the text with its font, size, colour and style, single or multiple
// lines with a line spacing, the entry effect, speed and stay time, and the area's name,
// rectangle and border (the base page). Each change is stored at once and the area's preview
// renders the text again; the page shows how many pages the preview made.
//
// Sizes are points at a fixed 96 dpi (12 points are 16 pixels). Faces come from the installed
// families; a stored face that is not installed, or a stored size the list lacks, is listed as
// it is and kept.
class CLedObjPropertyText : public CLedObjPropertyBaseDlg
{
    Q_OBJECT
public:
    explicit CLedObjPropertyText(QWidget* parent = nullptr);

    void SetObject(CObjHolder* object) override;
    void ObjectDestroyed(CObjHolder* object) override;
    void ExchangeObject(bool save) override;
    void ExchangeRect(bool fromObject) override;
    void RepaintPreview() override;

    // The page count the label shows (-1: none known).
    int PageCount() const { return m_nPageCount; }
    // The installed faces the list offers (read once).
    static const QStringList& InstalledFaces();

protected:
    void BuildControls(QWidget* body) override;
    EffectMembers AreaEffects() const override;
    void OnEffectChosen() override;

private:
    void FillColorList();
    void UpdatePageCount();
    void OnImportText();

    CLedTextObj* m_pText = nullptr;
    int m_nPageCount = -1;

    QPointer<QComboBox> m_comboColor;
    QPointer<QLabel> m_labelPages;
};
