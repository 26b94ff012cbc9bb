#!/usr/bin/env python3
"""Writes the demo game's particle-system descriptions (data/ParticleSystem/*.psi).

A ".psi" file is the engine's emitter description byte for byte: 128 little-endian bytes, see
engine/oakParticleSystem.h. The first four bytes are a sprite slot that only means something inside a running
program; it is written as 0 and the game supplies the sprite.

Usage: tools/psigen.py <repository root>
"""
import math
import os
import struct
import sys

PSI_SIZE = 128


def psi(emission, lifetime, life, direction, spread, relative, speed, gravity, radial, tangential, size, spin,
        colour_start, colour_end, colour_var, alpha_var):
    """Packs one description; life, speed, gravity, radial and tangential are (min, max) pairs, size and spin
    (start, end, var), colours (r, g, b, a) with channels 0..1."""
    data = struct.pack('<IifffffB3x', 0, emission, lifetime, life[0], life[1], direction, spread, 1 if relative else 0)
    data += struct.pack('<8f', *speed, *gravity, *radial, *tangential)
    data += struct.pack('<6f', *size, *spin)
    data += struct.pack('<8f', *colour_start, *colour_end)
    data += struct.pack('<2f', colour_var, alpha_var)
    assert len(data) == PSI_SIZE
    return data


SYSTEMS = {
    # A short bright trail behind a found object on its way to the panel (sprite "ZoneHighlightParticle").
    'ObjectMoveTail.psi': psi(
        emission=140, lifetime=-1.0, life=(0.3, 0.65), direction=0.0, spread=2 * math.pi, relative=False,
        speed=(4.0, 22.0), gravity=(0.0, 0.0), radial=(0.0, 0.0), tangential=(0.0, 0.0),
        size=(0.7, 0.1, 0.3), spin=(0.0, 0.0, 0.0),
        colour_start=(1.0, 0.93, 0.65, 0.9), colour_end=(1.0, 0.6, 0.2, 0.0), colour_var=0.25, alpha_var=0.2),
    # Sparkles that circle a hinted object for four seconds; the hint itself turns them into a final burst
    # (sprite "HintNewParticle").
    'HintNew.psi': psi(
        emission=45, lifetime=-1.0, life=(0.5, 1.0), direction=0.0, spread=2 * math.pi, relative=False,
        speed=(8.0, 26.0), gravity=(10.0, 30.0), radial=(0.0, 0.0), tangential=(0.0, 0.0),
        size=(0.8, 0.2, 0.3), spin=(1.0, 3.0, 0.5),
        colour_start=(1.0, 0.96, 0.75, 1.0), colour_end=(1.0, 0.7, 0.3, 0.0), colour_var=0.3, alpha_var=0.1),
    # Dust motes drifting slowly in the attic's window light (sprite "ZoneHighlightParticle").
    'AtticDust.psi': psi(
        emission=5, lifetime=-1.0, life=(7.0, 11.0), direction=math.pi, spread=2 * math.pi, relative=False,
        speed=(4.0, 14.0), gravity=(0.5, 2.5), radial=(0.0, 0.0), tangential=(-2.0, 2.0),
        size=(0.15, 0.3, 0.5), spin=(0.0, 0.0, 0.0),
        colour_start=(1.0, 0.92, 0.75, 0.65), colour_end=(1.0, 0.85, 0.6, 0.0), colour_var=0.2, alpha_var=0.4),
    # A small golden burst, e.g. where the music box opens (sprite "HintNewParticle").
    'FoundSparkle.psi': psi(
        emission=260, lifetime=0.25, life=(0.4, 0.8), direction=0.0, spread=2 * math.pi, relative=False,
        speed=(60.0, 130.0), gravity=(80.0, 140.0), radial=(-20.0, 0.0), tangential=(0.0, 0.0),
        size=(0.6, 0.1, 0.4), spin=(2.0, 6.0, 0.5),
        colour_start=(1.0, 0.95, 0.7, 1.0), colour_end=(1.0, 0.65, 0.25, 0.0), colour_var=0.3, alpha_var=0.1),
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    folder = os.path.join(sys.argv[1], 'data', 'ParticleSystem')
    os.makedirs(folder, exist_ok=True)
    for name, data in SYSTEMS.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
