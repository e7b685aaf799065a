/* read_page PAGE OUT: the shortest client. It writes the text of all pages of PAGE into OUT, in UTF-8. */
#include <stdio.h>
#include <tav/tav.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fputs("usage: read_page PAGE OUT\n", stderr);
        return 2;
    }
    tagTAVERR error = TavInit(0);
    if (!error || error == API_INIT_WARN) error = TavSetImgSource(IMG_SOURCE_FILE);
    if (!error) error = TavSetImgFileName(argv[1]);
    if (!error) error = TavSetTextFormat("Unicode - Standard");
    if (!error) error = TavProcessPages(argv[2], NULL, NULL);
    TavQuit();
    if (error) fprintf(stderr, "read_page: error %d\n", (int)error);
    return error != TAV_OK;
}
