"""Helpers for tools/gen_tables.py: code pages, sources, maps, phrases."""
