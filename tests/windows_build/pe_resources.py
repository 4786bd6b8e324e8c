#!/usr/bin/env python3
"""Reads the resources of a Windows program or library from the file itself,
as Windows' loader finds them: the resource directory that the PE header
points at, its three levels (type, name, language), and the data of each.
Of the resources it decodes the version (VS_VERSIONINFO: the fixed part, the
string tables, the translations) and the application manifest.

objdump shows the resource section only as bytes, and no package installed
here decodes a version resource, so this reader is the tests' own; it needs
nothing but Python.

  pe_resources.py FILE
      prints the resources, the version's fields and the manifest
  pe_resources.py check FILE --product NAME --version X.Y.Z --commit-header H
                  (--manifest | --no-manifest) [--type app|dll]
      checks what tests/windows_build expects of a built file (below);
      exit code 1 with the failures when it differs
"""

import argparse
import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_VERSION = 16
RT_MANIFEST = 24
VS_FIXEDFILEINFO_SIGNATURE = 0xFEEF04BD
VFT_APP, VFT_DLL = 1, 2


class NotReadable(Exception):
    pass


def _unpack(layout, data, offset):
    try:
        return struct.unpack_from(layout, data, offset)
    except struct.error:
        raise NotReadable(f"the file ends inside a structure at offset {offset:#x}")


def resources(data):
    """[(type, name, language, bytes)]: every resource of the PE file's
    bytes; a type or name is a number or a string."""
    if data[:2] != b"MZ":
        raise NotReadable("no MZ header")
    (pe_offset,) = _unpack("<I", data, 0x3C)
    if data[pe_offset:pe_offset + 4] != b"PE\0\0":
        raise NotReadable("no PE signature")
    coff = pe_offset + 4
    _, section_count, _, _, _, optional_size, _ = _unpack("<HHIIIHH", data, coff)
    optional = coff + 20
    (magic,) = _unpack("<H", data, optional)
    if magic == 0x10B:  # PE32
        directory_count_at = optional + 92
    elif magic == 0x20B:  # PE32+
        directory_count_at = optional + 108
    else:
        raise NotReadable(f"an optional header of magic {magic:#x}")
    (directory_count,) = _unpack("<I", data, directory_count_at)
    if directory_count <= 2:
        return []
    resource_rva, resource_size = _unpack("<II", data, directory_count_at + 4 + 2 * 8)
    if resource_rva == 0 or resource_size == 0:
        return []

    sections = []
    for index in range(section_count):
        header = optional + optional_size + 40 * index
        _, virtual_size, virtual_address, raw_size, raw_offset = _unpack("<8sIIII", data, header)
        sections.append((virtual_address, max(virtual_size, raw_size), raw_offset, raw_size))

    def offset_of(rva, size):
        for virtual_address, extent, raw_offset, raw_size in sections:
            if virtual_address <= rva and rva + size <= virtual_address + extent:
                if rva - virtual_address + size > raw_size:
                    raise NotReadable(f"the data at RVA {rva:#x} lies beyond its section's bytes")
                return raw_offset + rva - virtual_address
        raise NotReadable(f"RVA {rva:#x} lies in no section")

    root = offset_of(resource_rva, resource_size)

    def name_at(field):
        if field & 0x80000000:
            at = root + (field & 0x7FFFFFFF)
            (length,) = _unpack("<H", data, at)
            return data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
        return field

    def entries(directory_offset, depth):
        if depth > 2:
            raise NotReadable("a resource directory deeper than type, name and language")
        at = root + directory_offset
        named, numbered = _unpack("<HH", data, at + 12)
        for index in range(named + numbered):
            name_field, target = _unpack("<II", data, at + 16 + 8 * index)
            yield name_at(name_field), target, depth

    found = []

    def walk(directory_offset, depth, path):
        for name, target, level in entries(directory_offset, depth):
            if target & 0x80000000:
                walk(target & 0x7FFFFFFF, level + 1, path + [name])
            elif level == 2:
                data_rva, size, _, _ = _unpack("<IIII", data, root + target)
                start = offset_of(data_rva, size)
                found.append((path[0], path[1], name, data[start:start + size]))
            else:
                raise NotReadable("resource data above the language level")

    walk(0, 0, [])
    return found


def _align(offset):
    return (offset + 3) & ~3


def _node(block, at):
    """One node of a version resource: (key, value, value's start, children's
    start, end), the value as long as the node says."""
    length, value_length, kind = _unpack("<HHH", block, at)
    if length < 6 or at + length > len(block):
        raise NotReadable(f"a version node of length {length} at offset {at}")
    end = at + length
    key_end = at + 6
    while key_end + 1 < end and block[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = block[at + 6:key_end].decode("utf-16-le")
    value_start = _align(key_end + 2)
    # A text value's length counts characters, a binary one's bytes.
    value_end = min(value_start + value_length * (2 if kind == 1 else 1), end)
    return key, block[value_start:value_end], value_start, _align(value_end), end


def _text(block, node):
    """A string's text, read to the node's end: compilers count its length
    in bytes or in characters, with or without the final NUL."""
    return block[node[2]:node[4]].decode("utf-16-le").split("\0", 1)[0]


def _children(block, start, end):
    at = _align(start)
    while at < end:
        node = _node(block, at)
        yield node
        at = _align(node[4])


def version_info(block):
    """The version resource's content: {"fixed": {...}, "strings":
    {table: {name: value}}, "translations": [(language, code page)]}."""
    key, value, _, children_start, end = _node(block, 0)
    if key != "VS_VERSION_INFO":
        raise NotReadable(f"a version resource whose root is '{key}'")
    if len(value) < 52:
        raise NotReadable("a version resource without its fixed part")
    fields = struct.unpack_from("<13I", value)
    if fields[0] != VS_FIXEDFILEINFO_SIGNATURE:
        raise NotReadable(f"the fixed part's signature is {fields[0]:#x}")

    def numbers(most, least):
        return f"{most >> 16}.{most & 0xFFFF}.{least >> 16}.{least & 0xFFFF}"

    info = {
        "fixed": {
            "file_version": numbers(fields[2], fields[3]),
            "product_version": numbers(fields[4], fields[5]),
            "flags": fields[7] & fields[6],
            "os": fields[8],
            "type": fields[9],
        },
        "strings": {},
        "translations": [],
    }
    for key, _, _, start, child_end in _children(block, children_start, end):
        if key == "StringFileInfo":
            for table, _, _, table_start, table_end in _children(block, start, child_end):
                strings = info["strings"].setdefault(table, {})
                for node in _children(block, table_start, table_end):
                    strings[node[0]] = _text(block, node)
        elif key == "VarFileInfo":
            for name, pairs, _, _, _ in _children(block, start, child_end):
                if name == "Translation":
                    for index in range(0, len(pairs) - 3, 4):
                        info["translations"].append(struct.unpack_from("<HH", pairs, index))
    return info


def of_type(found, kind):
    return [(name, language, data) for type_, name, language, data in found if type_ == kind]


def _commit_from(header):
    with open(header, encoding="ascii") as text:
        for line in text:
            if line.startswith("#define ET_BUILD_COMMIT "):
                return line.split('"')[1]
    raise SystemExit(f"{header} names no commit")


# The versions of Windows that the command line's manifest names (their
# identifiers as Microsoft gives them).
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Windows Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}


def version_problems(found, path, product, version, commit, file_type):
    """What is wrong with the file's version resource: exactly one, with the
    project's version in the fixed part and the strings, the commit, the
    file's own name, and a string table that the translation names (without
    it Windows shows none of the strings)."""
    problems = []
    versions = of_type(found, RT_VERSION)
    if len(versions) != 1 or versions[0][0] != 1:
        return [f"{len(versions)} version resources, not one of ID 1"]
    info = version_info(versions[0][2])
    numbers = version + ".0"
    for field in ("file_version", "product_version"):
        if info["fixed"][field] != numbers:
            problems.append(f"the fixed {field} is {info['fixed'][field]}, not {numbers}")
    if info["fixed"]["type"] != file_type:
        problems.append(f"the fixed file type is {info['fixed']['type']}, not {file_type}")
    if len(info["strings"]) != 1:
        return problems + [f"string tables {sorted(info['strings'])}, not one"]
    (table, strings), = info["strings"].items()
    if (int(table[:4], 16), int(table[4:], 16)) not in info["translations"]:
        problems.append(f"the string table {table} is not among the translations {info['translations']}")
    name = path.replace("\\", "/").rsplit("/", 1)[-1]
    expected = {
        "ProductName": product,
        "FileVersion": version,
        "ProductVersion": f"{version} (commit {commit})",
        "Comments": f"Built from commit {commit}",
        "OriginalFilename": name,
        "InternalName": name.rsplit(".", 1)[0],
    }
    for field, value in expected.items():
        if strings.get(field) != value:
            problems.append(f"{field} is {strings.get(field)!r}, not {value!r}")
    if not strings.get("FileDescription"):
        problems.append("no FileDescription")
    return problems


def manifest_problems(found, wanted):
    """What is wrong with the file's application manifest: with `wanted`,
    exactly one of ID 1 that runs the program as its invoker, without UI
    access, names every supported Windows and asks for no common controls
    (visual styles); without it, none at all."""
    manifests = of_type(found, RT_MANIFEST)
    if not wanted:
        return [f"a manifest, which it must not carry: {manifests[0][2][:200]!r}"] if manifests else []
    if len(manifests) != 1 or manifests[0][0] != 1:
        return [f"{len(manifests)} manifests, not one of ID 1"]
    try:
        root = ElementTree.fromstring(manifests[0][2])
    except ElementTree.ParseError as failure:
        return [f"a manifest that is no XML: {failure}"]
    problems = []
    asm_v1, asm_v3 = "{urn:schemas-microsoft-com:asm.v1}", "{urn:schemas-microsoft-com:asm.v3}"
    if root.tag != asm_v1 + "assembly" or root.get("manifestVersion") != "1.0":
        problems.append(f"the manifest's root is {root.tag} of version {root.get('manifestVersion')}")
    levels = root.findall(f".//{asm_v3}requestedExecutionLevel")
    if [(level.get("level"), level.get("uiAccess")) for level in levels] != [("asInvoker", "false")]:
        problems.append(f"execution levels {[level.attrib for level in levels]}, not asInvoker without UI access")
    listed = {entry.get("Id") for entry in root.iter("{urn:schemas-microsoft-com:compatibility.v1}supportedOS")}
    if listed != set(SUPPORTED_OS):
        missing = [SUPPORTED_OS[key] for key in SUPPORTED_OS if key not in listed]
        problems.append(f"supported systems {sorted(listed)}; missing {missing}")
    if b"Common-Controls" in manifests[0][2]:
        problems.append("a dependency on the common controls (visual styles)")
    return problems


def main(arguments):
    if arguments[:1] != ["check"]:
        if len(arguments) != 1:
            raise SystemExit(__doc__)
        with open(arguments[0], "rb") as file:
            found = resources(file.read())
        for type_, name, language, data in found:
            print(f"type {type_}, name {name}, language {language}: {len(data)} bytes")
        for _, _, data in of_type(found, RT_VERSION):
            print(version_info(data))
        for _, _, data in of_type(found, RT_MANIFEST):
            print(data.decode("utf-8", "replace"))
        return 0

    parser = argparse.ArgumentParser(prog="pe_resources.py check")
    parser.add_argument("file")
    parser.add_argument("--product", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--commit-header", required=True)
    parser.add_argument("--type", choices=("app", "dll"), default="app")
    wanted = parser.add_mutually_exclusive_group(required=True)
    wanted.add_argument("--manifest", dest="manifest", action="store_true")
    wanted.add_argument("--no-manifest", dest="manifest", action="store_false")
    options = parser.parse_args(arguments[1:])
    commit = _commit_from(options.commit_header)

    with open(options.file, "rb") as file:
        data = file.read()
    try:
        found = resources(data)
        problems = version_problems(found, options.file, options.product, options.version, commit,
                                    VFT_APP if options.type == "app" else VFT_DLL)
        problems += manifest_problems(found, options.manifest)
    except NotReadable as failure:
        problems = [f"unreadable resources: {failure}"]
    for problem in problems:
        print(f"{options.file}: {problem}")
    if not problems:
        print(f"{options.file}: version {options.version}, commit {commit}, "
              f"{'a manifest' if options.manifest else 'no manifest'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
