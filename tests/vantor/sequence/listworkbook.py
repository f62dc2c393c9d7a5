#!/usr/bin/python3
"""Writes a starting-list workbook with one start a row: the bib number as a number, the start time
and date as the texts given.

Usage: listworkbook.py <file.xlsx> <bib>,<time>[,<date>] ..."""
import sys

import openpyxl

book = openpyxl.Workbook()
sheet = book.active
for row in sys.argv[2:]:
    fields = row.split(",")
    sheet.append([int(fields[0])] + fields[1:])
book.save(sys.argv[1])
