// Dorvalin's entry point.
#include <cstdio>
#include <cstring>

#include "version.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--version") == 0) {
      printf("Dorvalin %s\n", DORVALIN_VERSION_TEXT);
      return 0;
    }
  }
  printf("dorvalin [Source] [parameters]\n");
  return 0;
}
