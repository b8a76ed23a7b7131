#pragma once

#include "model/UsbExportResult.h"
#include "platform/Object.h"

#include <QString>
#include <cstdint>

class CLedCardBuffer;
class CPropertyGrid;
class CPropertyGridItem;
class IPropertyPage;

// Base of every object of the document tree (screen, program, area): its name, its
// node in the screen tree and its open property page, and the operations through
// which the property grid, the card-data compiler and the USB export drive any object.
// It has no run-time class of its own.
class CObjHolder : public CObject
{
public:
    explicit CObjHolder(const QString& name = QString()) : m_strName(name) {}
    ~CObjHolder() override; // tells the page that holds the object

    void Serialize(CArchive& ar) override;

    // Property grid (the property pane calls these). The handlers return 1 when they
    // handled the notification.
    virtual void FillPropertyGrid(CPropertyGrid* grid);
    virtual int OnPropertyValueChanged(CPropertyGridItem* item);
    virtual int OnPropertySelectionChanged(CPropertyGridItem* item);
    virtual int OnPropertyInplaceButton(CPropertyGridItem* item, int buttonId);

    // Card data: the area header (with the offset of the area's content) and the
    // area body, appended to the buffer.
    virtual void WriteAreaHeader(CLedCardBuffer& buffer, uint32_t contentOffset, int align);
    virtual void BuildCardData(CLedCardBuffer& buffer, int colorMode, int colorSwap, int align);
    // USB folder export: the object's configuration file in `folder`, and the object's part
    // of the tree at `path`. Each stops at the first folder or file that cannot be written
    // and names it with the reason.
    virtual tagUsbExportResult WriteUsbConfig(const QString& folder);
    virtual tagUsbExportResult ExportUsbData(const QString& path);

    QString m_strName;
    void* m_hTreeItem = nullptr;              // node in the screen tree, opaque to the model
    IPropertyPage* m_pPropertyPage = nullptr; // the page that holds the object; set and cleared by it
};
