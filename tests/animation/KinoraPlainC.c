/* A plain C program with no Qt application object calls the library, as a foreign caller would:
   rendering frames and writing a GIF file must work and must not abort the program. */
#include "animation/Kinora.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    static const char16_t text[] = {'L', 'E', 'D', 0};
    tagKNAnimParam p;
    memset(&p, 0, sizeof p);
    p.m_pszText = text;
    p.m_nEffectId = 8;
    p.m_nWidth = 40;
    p.m_nHeight = 20;
    p.m_clrBack = 0xFF000000u;
    p.m_font.m_nSize = 16;
    p.m_font.m_clrText = 0xFFFFFFFFu;
    p.m_wDelay = 5;

    tagKNFrame* frames = NULL;
    int count = 0;
    const int n = KNToBitmaps(&p, &frames, &count);
    if (n != 11 || count != 11 || !frames) {
        fprintf(stderr, "KNToBitmaps gave %d frames (count %d)\n", n, count);
        return 1;
    }
    for (int i = 0; i < count; ++i)
        KN_FreeBitmap(frames[i].m_hBitmap);
    KN_FreePtr(frames);

    /* The GIF goes to a file in a fresh folder given by the test, or in the working folder. */
    char path[4096];
    snprintf(path, sizeof path, "%s/plain-c.gif", argc > 1 ? argv[1] : ".");
    char16_t wide[4096];
    size_t len = strlen(path);
    for (size_t i = 0; i <= len; ++i)
        wide[i] = (char16_t)(unsigned char)path[i];
    if (KNToGIFFile(&p, wide) != 1) {
        fprintf(stderr, "KNToGIFFile failed\n");
        return 1;
    }
    struct stat st;
    if (stat(path, &st) != 0 || st.st_size < 100) {
        fprintf(stderr, "no GIF file written\n");
        return 1;
    }
    unlink(path);
    printf("ok\n");
    return 0;
}
