#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into tests/fuzz/corpus/<target>/seed-*.

Seeds are small valid inputs (factory presets, framed states, pattern texts) plus a few near
misses; the fuzzers derive everything else. Inputs that once broke a target live next to them
as crash-* files and are never regenerated."""
import glob
import os
import struct

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
corpus = os.path.join(root, "tests", "fuzz", "corpus")


def write(target, name, data):
    folder = os.path.join(corpus, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, "seed-" + name), "wb") as f:
        f.write(data)


def frame(text):
    """JUCE's binary XML framing: magic, length, text, a zero byte."""
    body = text.encode("utf-8")
    return struct.pack("<II", 0x21324356, len(body)) + body + b"\0"


def single_line(xml):
    return " ".join(line.strip() for line in xml.splitlines() if line.strip())


frozen = ('<FrozenState melodyPosition="2" phraseOnsetPosition="96">'
          '<FrozenCorvalinNotes><CorvalinNote pitch="60"/><CorvalinNote pitch="-1"/><CorvalinNote pitch="67"/></FrozenCorvalinNotes>'
          '<FrozenMelody><MelodyWord><MelodyNote pitch="67" duration="2" velocity="80"/>'
          '<MelodyNote pitch="-1" duration="1" velocity="80"/></MelodyWord>'
          '<MelodyWord><MelodyNote pitch="69" duration="3" velocity="100"/></MelodyWord></FrozenMelody></FrozenState>')

presets = sorted(glob.glob(os.path.join(root, "resources", "presets", "*.xml")))
for path in presets:
    name = os.path.splitext(os.path.basename(path))[0]
    text = open(path, encoding="utf-8").read()
    write("user_preset_fuzz", name, text)
    line = single_line(text.replace('<?xml version="1.0" encoding="UTF-8"?>', ""))
    state = '<?xml version="1.0" encoding="UTF-8"?> ' + line
    write("host_state_fuzz", name, frame(state))
    write("clap_state_fuzz", name, bytes([0x03]) + frame(state))
    shared = line[line.find("<SharedState"):]
    shared = shared[: shared.find("/>") + 2]
    write("pasted_settings_fuzz", name, shared)

# A saved state with the instance-sync flag and a frozen melody (generate off), as an instance writes it.
first = single_line(open(presets[0], encoding="utf-8").read().replace('<?xml version="1.0" encoding="UTF-8"?>', ""))
with_frozen = first.replace('<GlobalState version="1">', '<GlobalState instanceSyncEnabled="0">') \
                   .replace("</GlobalState>", frozen + "</GlobalState>") \
                   .replace("<Parameters ", '<Parameters mpeEnabled="1" ').replace("</Parameters>", '<PARAM id="generate" value="0.0"/></Parameters>')
write("host_state_fuzz", "frozen", frame('<?xml version="1.0" encoding="UTF-8"?> ' + with_frozen))
write("clap_state_fuzz", "frozen-one-byte-pieces", bytes([0x00]) + frame('<?xml version="1.0" encoding="UTF-8"?> ' + with_frozen))
write("host_state_fuzz", "cut-short", frame(first)[:40])
write("user_preset_fuzz", "older-version", first.replace('version="1"', 'version="0"'))
write("user_preset_fuzz", "empty-root", "<GlobalState/>")

write("frozen_melody_fuzz", "full", frozen)
write("frozen_melody_fuzz", "empty", "<FrozenState/>")
write("frozen_melody_fuzz", "damaged", '<FrozenState melodyPosition="x"><FrozenMelody><MelodyWord>'
      '<MelodyNote pitch="200" duration="0" velocity="0"/></MelodyWord></FrozenMelody></FrozenState>')

write("harmony_preset_fuzz", "major", '<?xml version="1.0" encoding="UTF-8"?>\n<HarmonyPreset version="1"><id>custom_1700000000</id>'
      '<name>Major</name><chords><chord index="0">0,4,7</chord><chord index="1">5,9,0</chord>'
      '<chord index="2">7,11,2</chord></chords></HarmonyPreset>')
write("harmony_preset_fuzz", "empty-chord", '<harmonypreset><ID> x </ID><Chords><Chord/><chord>11</chord></Chords></harmonypreset>')

write("pasted_settings_fuzz", "minimal", '<SharedState tonic="3" clave="(332)x2" swing="212" divisions="16"/>')

for name, text in {
    "clave-repeat": "(332)x6", "clave-groups": "33 222", "clave-nested": "((2)x3)x4", "swing": "212",
    "swing-four": "3122", "multiplier": "3/2", "multiplier-number": "0.75", "cells": "1100,0011,1111",
    "flags": "1001", "negative": "-17x", "huge-repeat": "(9)x99999999999",
}.items():
    for rotation in (0, 5, 0xfd):
        write("pattern_text_fuzz", "%s-%d" % (name, rotation), bytes([rotation]) + text.encode())
