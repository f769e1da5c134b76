#!/usr/bin/env python3
"""Reads a ";"-separated UTF-8 file with Python's csv module, as the yardstick
for the CSV reader's benchmark, and prints one line: rows fields seconds."""
import csv
import sys
import time


def main():
    path = sys.argv[1]
    start = time.perf_counter()
    rows = 0
    fields = 0
    with open(path, newline="", encoding="utf-8") as f:
        for row in csv.reader(f, delimiter=";", quotechar='"'):
            rows += 1
            fields += len(row)
    print(rows, fields, time.perf_counter() - start)


if __name__ == "__main__":
    main()
