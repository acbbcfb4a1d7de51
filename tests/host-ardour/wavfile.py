"""Minimal WAV reading and writing for the host tests (standard library only).

Samples are handled as lists of channels, each a list of Python floats in
-1..1. Reading understands PCM 16/24/32 bit and IEEE float 32/64 bit, plain or
WAVE_FORMAT_EXTENSIBLE; writing produces 32-bit float files.
"""

import struct

_PCM = 1
_FLOAT = 3
_EXTENSIBLE = 0xFFFE


def _chunks(data):
    """Yields (id, offset, size) of every chunk after the RIFF/WAVE header."""
    if len(data) < 12 or data[0:4] not in (b"RIFF", b"RF64") or data[8:12] != b"WAVE":
        raise ValueError("not a WAV file")
    pos = 12
    while pos + 8 <= len(data):
        cid = data[pos:pos + 4]
        size = struct.unpack_from("<I", data, pos + 4)[0]
        body = pos + 8
        if size == 0xFFFFFFFF or body + size > len(data):
            size = len(data) - body
        yield cid, body, size
        pos = body + size + (size & 1)


def _format(data):
    for cid, off, size in _chunks(data):
        if cid == b"fmt ":
            tag, channels, rate, _, _, bits = struct.unpack_from("<HHIIHH", data, off)
            if tag == _EXTENSIBLE and size >= 40:
                tag = struct.unpack_from("<H", data, off + 24)[0]
            return tag, channels, rate, bits
    raise ValueError("WAV file without fmt chunk")


def _data_chunk(data):
    for cid, off, size in _chunks(data):
        if cid == b"data":
            return off, size
    raise ValueError("WAV file without data chunk")


def read(path):
    """Returns (sample_rate, channels) of a WAV file."""
    with open(path, "rb") as f:
        data = f.read()
    tag, nch, rate, bits = _format(data)
    off, size = _data_chunk(data)
    width = bits // 8
    frames = size // (width * nch)
    raw = data[off:off + frames * width * nch]
    if tag == _FLOAT and bits == 32:
        flat = struct.unpack("<%df" % (frames * nch), raw)
    elif tag == _FLOAT and bits == 64:
        flat = struct.unpack("<%dd" % (frames * nch), raw)
    elif tag == _PCM and bits == 16:
        flat = [v / 32768.0 for v in struct.unpack("<%dh" % (frames * nch), raw)]
    elif tag == _PCM and bits == 32:
        flat = [v / 2147483648.0 for v in struct.unpack("<%di" % (frames * nch), raw)]
    elif tag == _PCM and bits == 24:
        flat = []
        for i in range(0, len(raw), 3):
            v = raw[i] | (raw[i + 1] << 8) | (raw[i + 2] << 16)
            if v & 0x800000:
                v -= 0x1000000
            flat.append(v / 8388608.0)
    else:
        raise ValueError("unsupported WAV format %d/%d bit" % (tag, bits))
    return rate, [list(flat[c::nch]) for c in range(nch)]


def write(path, rate, channels):
    """Writes channels (equal-length lists of floats) as a 32-bit float WAV."""
    nch = len(channels)
    frames = len(channels[0]) if nch else 0
    flat = [0.0] * (frames * nch)
    for c, ch in enumerate(channels):
        flat[c::nch] = ch
    payload = struct.pack("<%df" % len(flat), *flat)
    fmt = struct.pack("<HHIIHH", _FLOAT, nch, rate, rate * nch * 4, nch * 4, 32)
    fact = struct.pack("<I", frames)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
            + b"fact" + struct.pack("<I", len(fact)) + fact
            + b"data" + struct.pack("<I", len(payload)) + payload)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def frame_count(path):
    """Number of frames in a WAV file."""
    with open(path, "rb") as f:
        data = f.read()
    _, nch, _, bits = _format(data)
    return _data_chunk(data)[1] // (nch * bits // 8)


def overwrite_mono_float(path, samples):
    """Replaces the audio of an existing mono 32-bit float WAV in place,
    keeping its header byte for byte (Ardour's recorded sources)."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    tag, nch, _, bits = _format(data)
    if tag != _FLOAT or bits != 32 or nch != 1:
        raise ValueError("%s is not a mono float WAV" % path)
    off, size = _data_chunk(data)
    frames = size // 4
    if len(samples) != frames:
        raise ValueError("%s holds %d frames, not %d" % (path, frames, len(samples)))
    data[off:off + size] = struct.pack("<%df" % frames, *samples)
    with open(path, "wb") as f:
        f.write(bytes(data))
