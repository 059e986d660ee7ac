/* A runner that misbehaves on purpose, chosen by LUMICRAFT_FAKE_RUNNER_MODE: the host must turn
 * every one of these into a plug-in error and stay up. Descriptor 3 is the message socket. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void fakePut32(uint8_t* p, uint32_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

static void fakeSend(uint32_t kind, uint32_t length, const uint8_t* payload, uint32_t sent) {
    uint8_t head[8];
    fakePut32(head, kind);
    fakePut32(head + 4, length);
    if (write(3, head, 8) != 8) _exit(1);
    if (sent > 0 && write(3, payload, sent) != (ssize_t)sent) _exit(1);
}

/* Reads one frame and throws it away; ends the process when the host has gone. */
static void fakeSkipFrame(void) {
    uint8_t head[8];
    size_t got = 0;
    while (got < 8) {
        ssize_t n = read(3, head + got, 8 - got);
        if (n <= 0) _exit(0);
        got += (size_t)n;
    }
    uint32_t length = head[4] | head[5] << 8 | head[6] << 16 | (uint32_t)head[7] << 24;
    uint8_t sink[4096];
    while (length > 0) {
        ssize_t n = read(3, sink, length < sizeof sink ? length : sizeof sink);
        if (n <= 0) _exit(0);
        length -= (uint32_t)n;
    }
}

enum { OPENED = 100, CALLBACK = 102, DONE = 103 };

static void fakeOpenFine(void) {
    uint8_t opened[5] = {1, 0, 0, 0, 0}; /* loaded, no resources */
    fakeSkipFrame();
    fakeSend(OPENED, 5, opened, 5);
}

int main(void) {
    const char* mode = getenv("LUMICRAFT_FAKE_RUNNER_MODE");
    if (mode == NULL || strcmp(mode, "die") == 0) return 0;
    if (strcmp(mode, "silent") == 0) {
        for (;;) pause();
    }
    if (strcmp(mode, "oversize") == 0) {
        fakeSkipFrame();
        fakeSend(OPENED, 0xFFFFFFF0u, NULL, 0);
    } else if (strcmp(mode, "badkind") == 0) {
        fakeSkipFrame();
        fakeSend(999, 0, NULL, 0);
    } else if (strcmp(mode, "hugecount") == 0) {
        uint8_t opened[5] = {1, 0xFF, 0xFF, 0xFF, 0xFF};
        fakeSkipFrame();
        fakeSend(OPENED, 5, opened, 5);
    } else if (strcmp(mode, "shortopened") == 0) {
        /* Announces a frame longer than it sends, then goes away. */
        uint8_t opened[5] = {1, 2, 0, 0, 0};
        fakeSkipFrame();
        fakeSend(OPENED, 40, opened, 5);
    } else {
        fakeOpenFine();
        fakeSkipFrame(); /* the call */
        uint8_t payload[128];
        memset(payload, 0, sizeof payload);
        if (strcmp(mode, "badcallback") == 0) {
            fakePut32(payload, 77);
            fakeSend(CALLBACK, 4 + 21 * 4, payload, 4 + 21 * 4);
        } else if (strcmp(mode, "shortcallback") == 0) {
            fakePut32(payload, 1); /* progress without its two numbers */
            fakeSend(CALLBACK, 4 + 21 * 4, payload, 4 + 21 * 4);
        } else if (strcmp(mode, "shortdone") == 0) {
            fakeSend(DONE, 3, payload, 3);
        } else if (strcmp(mode, "diecall") == 0) {
            return 0;
        }
    }
    /* Stays until the host ends it, so only the message can be at fault. */
    for (;;) pause();
}
