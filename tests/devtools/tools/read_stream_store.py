#!/usr/bin/env python3
"""Reads a stream record store with nothing but struct, from its published layout,
and prints it one line per item, fields separated by TAB: the header (version, data
offset, entry count, stream length), then every index entry (type, id, name, begin,
size, blocSize, changed, data bytes in hex). A layout fault stops it with a message."""
import struct
import sys

HEADER = struct.Struct('<iIii')          # version, dataOffset, entry count, entry size
ENTRY = struct.Struct('<IIIIh100sIIIBB') # marker, created, modified, type, id, name,
                                         # begin, size, blocSize, changed, padding
MARKER = 0xFDB97531


def read(data):
    version, data_offset, count, entry_size = HEADER.unpack_from(data, 0)
    assert entry_size == ENTRY.size == 132, entry_size
    assert 16 + count * entry_size <= len(data), 'index beyond the end'
    entries = []
    for n in range(count):
        (marker, created, modified, rtype, rid, name, begin, size, bloc, changed,
         padding) = ENTRY.unpack_from(data, 16 + n * entry_size)
        assert marker == MARKER, hex(marker)
        assert name[0] <= 99
        assert begin + size <= len(data), 'block beyond the end'
        entries.append({
            'type': rtype.to_bytes(4, 'big').decode('mac_roman') if rtype else '',
            'id': rid, 'name': name[1:1 + name[0]].decode('mac_roman'),
            'begin': begin, 'size': size, 'blocSize': bloc, 'changed': changed,
            'padding': padding, 'data': data[begin:begin + size].hex()})
    return {'version': version, 'dataOffset': data_offset, 'length': len(data), 'entries': entries}


if __name__ == '__main__':
    with open(sys.argv[1], 'rb') as f:
        store = read(f.read())
    print(store['version'], store['dataOffset'], len(store['entries']), store['length'], sep='\t')
    for e in store['entries']:
        print(e['type'] or '-', e['id'], e['name'], e['begin'], e['size'], e['blocSize'],
              e['changed'], e['data'] or '-', sep='\t')
