#include "carddata/LedBitmapList.h"

KORV_IMPLEMENT_SERIAL(CLedBitmapList, CObject, 0)

int CLedBitmapList::ClassifyFile(const QString& path)
{
    const QString lower = path.toLower();
    const int dot = lower.lastIndexOf(u'.');
    if (dot < 0)
        return CONTENT_OTHER;
    const QString ext = lower.mid(dot + 1);
    if (ext == u"bmp" || ext == u"jpg" || ext == u"wmf" || ext == u"dib")
        return CONTENT_PICTURE;
    if (ext == u"rtf" || ext == u"doc" || ext == u"txt" || ext == u"docx")
        return CONTENT_RICHTEXT;
    if (ext == u"grid")
        return CONTENT_TABLE;
    if (ext == u"gif")
        return CONTENT_GIF;
    if (ext == u"qvf")
        return CONTENT_ANIMATION;
    return CONTENT_OTHER;
}
