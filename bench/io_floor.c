/* The I/O floor of a LISTORA run, as a program with no work of its own between its reads and
 * its writes: it reads every input of the run once, then writes the same output files from
 * memory, each under a temporary name in its folder and renamed to its own, the way the run
 * writes its pages so that a web server never serves one cut short. In its re-run form it
 * first removes the previous output files, as the nightly run removes last night's pages.
 *
 * Usage: io_floor INPUTS PAGES SOURCE TARGET [--rerun]
 *   INPUTS  a file of input paths, one per line
 *   PAGES   a file of output names, one per line
 *   SOURCE  the folder the output files' bytes are taken from (loaded before the clock starts)
 *   TARGET  the folder they are written into
 * Prints the seconds the timed part took, on one line. Only the work between loading the
 * outputs' bytes and writing the last one is timed. Built by bench/run with the system's cc. */

#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { kReadBuffer = 1 << 20 };

struct Lines {
  char **line;
  size_t count;
};

struct Output {
  const char *name;
  char *bytes;
  size_t size;
};

static void Fail(const char *what, const char *path) {
  fprintf(stderr, "io_floor: %s %s: %s\n", what, path, strerror(errno));
  exit(1);
}

static char *ReadWhole(const char *path, size_t *size) {
  const int file = open(path, O_RDONLY);
  if (file < 0) Fail("cannot open", path);
  const off_t length = lseek(file, 0, SEEK_END);
  if (length < 0 || lseek(file, 0, SEEK_SET) < 0) Fail("cannot seek", path);
  char *bytes = malloc((size_t)length + 1);
  if (!bytes) Fail("no memory for", path);
  size_t done = 0;
  while (done < (size_t)length) {
    const ssize_t got = read(file, bytes + done, (size_t)length - done);
    if (got <= 0) Fail("cannot read", path);
    done += (size_t)got;
  }
  close(file);
  bytes[done] = '\0';
  *size = done;
  return bytes;
}

/* The lines of a list file; the file's bytes stay allocated, as the lines point into them. */
static struct Lines ReadLines(const char *path) {
  size_t size = 0;
  char *text = ReadWhole(path, &size);
  struct Lines lines = {NULL, 0};
  size_t room = 0;
  for (char *start = text; start < text + size;) {
    char *end = memchr(start, '\n', (size_t)(text + size - start));
    if (!end) end = text + size;
    *end = '\0';
    if (end > start) {
      if (lines.count == room) {
        room = room ? 2 * room : 1024;
        lines.line = realloc(lines.line, room * sizeof *lines.line);
        if (!lines.line) Fail("no memory for", path);
      }
      lines.line[lines.count++] = start;
    }
    start = end + 1;
  }
  return lines;
}

static double Now(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

static void WriteAll(int file, const char *bytes, size_t size, const char *path) {
  while (size > 0) {
    const ssize_t put = write(file, bytes, size);
    if (put <= 0) Fail("cannot write", path);
    bytes += put;
    size -= (size_t)put;
  }
}

int main(int argc, char **argv) {
  const int rerun = argc == 6 && strcmp(argv[5], "--rerun") == 0;
  if (argc != 5 && !rerun) {
    fprintf(stderr, "usage: io_floor INPUTS PAGES SOURCE TARGET [--rerun]\n");
    return 2;
  }
  const struct Lines inputs = ReadLines(argv[1]);
  const struct Lines pages = ReadLines(argv[2]);
  const char *source = argv[3];
  const char *target = argv[4];
  struct Output *outputs = calloc(pages.count, sizeof *outputs);
  char path[4096];
  for (size_t k = 0; k < pages.count; ++k) {
    snprintf(path, sizeof path, "%s/%s", source, pages.line[k]);
    outputs[k].name = pages.line[k];
    outputs[k].bytes = ReadWhole(path, &outputs[k].size);
  }
  char *buffer = malloc(kReadBuffer);
  char temporary[4096];
  snprintf(temporary, sizeof temporary, "%s/floor.tmp", target);

  const double start = Now();
  if (rerun) {
    for (size_t k = 0; k < pages.count; ++k) {
      snprintf(path, sizeof path, "%s/%s", target, outputs[k].name);
      if (unlink(path) != 0 && errno != ENOENT) Fail("cannot remove", path);
    }
  }
  for (size_t k = 0; k < inputs.count; ++k) {
    const int file = open(inputs.line[k], O_RDONLY);
    if (file < 0) Fail("cannot open", inputs.line[k]);
    ssize_t got;
    while ((got = read(file, buffer, kReadBuffer)) > 0) {
    }
    if (got < 0) Fail("cannot read", inputs.line[k]);
    close(file);
  }
  for (size_t k = 0; k < pages.count; ++k) {
    const int file = open(temporary, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (file < 0) Fail("cannot create", temporary);
    WriteAll(file, outputs[k].bytes, outputs[k].size, temporary);
    if (close(file) != 0) Fail("cannot close", temporary);
    snprintf(path, sizeof path, "%s/%s", target, outputs[k].name);
    if (rename(temporary, path) != 0) Fail("cannot rename to", path);
  }
  printf("%.6f\n", Now() - start);
  return 0;
}
