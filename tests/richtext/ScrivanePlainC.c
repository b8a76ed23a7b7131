/* A plain C program with no Qt application object calls the library, as a foreign caller would:
   rendering an RTF file into pages must work and must not abort the program. */
#include "richtext/Scrivane.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    char path[4096];
    snprintf(path, sizeof path, "%s/plain-c.rtf", argc > 1 ? argv[1] : ".");
    FILE* f = fopen(path, "wb");
    if (!f) {
        fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    fputs("{\\rtf1\\ansi first page\\par second page\\par third page}", f);
    fclose(f);

    char16_t wide[4096];
    const size_t len = strlen(path);
    for (size_t i = 0; i <= len; ++i)
        wide[i] = (char16_t)(unsigned char)path[i];

    tagRtfSource source;
    memset(&source, 0, sizeof source);
    source.m_nType = RTF_SRC_RTFFILE;
    source.m_pSource = wide;
    source.m_clrBack = 0x00FFFFFF;
    const tagRtfSize size = {120, 16};
    RTF_HBITMAP* pages = NULL;
    int32_t count = -1;
    const int32_t n = RtfToBitmaps(&source, &size, NULL, &pages, &count, 0);
    unlink(path);
    if (n != 3 || count != 3 || !pages) {
        fprintf(stderr, "RtfToBitmaps gave %d pages (count %d)\n", (int)n, (int)count);
        return 1;
    }
    for (int i = 0; i < count; ++i)
        RTF_FreeBitmap(pages[i]);
    RTF_FreePtr(pages);
    printf("ok\n");
    return 0;
}
