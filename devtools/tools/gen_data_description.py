#!/usr/bin/env python3
"""Writes the data dictionary's field list from the program's own record layouts.

clang lays out every record named in RECORDS (-fdump-record-layouts); the fields are
named by the dictionary's rules (dotted paths into unions, a nested record as one
line, a whole array as one line with its declared count; alignment filler left out).
Two files come out:
  devtools/VUVDataDescriptionHeaders.h  the headers that declare them;
  devtools/VUVDataDescriptionList.inc   the records and field paths as macros, which
                                        the tests turn into sizeof/offsetof checks;
  devtools/VUVDataDescriptionTable.inc  the writer's own table of names, sizes and
                                        offsets, as numbers.
Run it from the source folder after a record layout changes:
  python3 devtools/tools/gen_data_description.py build/ci
"""
import os
import re
import subprocess
import sys
import tempfile

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The records, in the order of the file (the phone-station preferences are not kept
# by this program and have no layout to describe).
RECORDS = """VariablesInfos CPSelectionParam CPSelectionListHeader CPSelectionRangeHeader
CPSelectionCriteria CPSelection CPAliasResource CPFilesPackItem CPSimpleDBDataInfo
CPSimpleDBDataIndexInfo CPSimpleDBDataResInfo CPSimpleDBHeader CPSimpleDBFileIndexItem
CPSimpleDBLogFileHeader CPSimpleDBLogDataBegin CPSimpleDBLogDataEnd CPSimpleDBSynchroLockInfos
CPListHeaderItem CPTableDisplayInfos TvaMontant ExtMontant YearExtMontant MontantSet ExtMontantSet
PeriodRec UserColorItem VUVUserAddress ModeTypeInfo Categorie Affectation Mode UserDataHeader
UserCompte Poste BudgetItem PosteExtra PosteExtraItem Devise VUVUserEcheancierHeader
VUVUserEcheancierItem CompteDataHeader CompteInfos VUVCompteBanqueContact VUVCompteBanqueInfos
VUVCompteDefaultValues RemiseInfos PointageInfos Chequier CompteTarget Operation SousOperation
OperationAuto GenerateAuto OpPredefinie SousOpPredefinie Titre TitreFiscData PlacementEmprunt
Simulation LibelleTelematique UserCatFamily VUVProUserPrefs VUVExternLink VUVExternID
VUVImportComptableInfos VUVExportComptableInfos VUVDossierComptableInfos VUVHonorairesReportInfos
VUVCategoriesReportInfos VUVTiersReportInfos KMBTVAReportInfos TauxTVA DeclarationTVA
FactureAddress UserTiers UserAffaire Article FactureHeader LigneFacture FactureExtra
FactureTVATotal Immobilisation VUVStdUserPrefs VUVLivreComptesInfos VUVGlobalPrefs
VUVUserComptesPrefs VUVGraphViewPrefs VUVCompteListPrefs VUVCompteListGroupPref ListDataItem
VUVCompteBilanPrefs VUVCompteFiltresPrefs VUVCompteTitresPrefs VUVCompteTresorPrefs
VUVCompteNotesPrefs VUVCompteInternetPrefs VUVCompteRelevesPrefs VUVCompteAffectationsPrefs
VUVCompteBilanCroisePrefs VUVUserAddressPrefs VUVUserBackupPrefs VUVUserSoldesPrefs
VUVUserBudgetPrefs VUVCompteEcheancierPrefs VUVUserEcheancierPrefs VUVUserSynchroMobilePrefs
VUVCompteSynchroMobilePrefs VUVDataViewerPrefs VUVUserCalculTVAPrefs VUVUserTiersPrefs
VUVUserAffairesPrefs VUVUserImmosPrefs VUVUserTdBPrefs VUVUserFacturesPrefs VUVUserAchatsPrefs
VUVUserVentesParArticlesPrefs VUVUserVentesParClientsPrefs VUVUserSynchroPrefs
VUVUserSiteMarchandPrefs KMBM6boutiquePrefs VUVEuroConverterPrefs VUVUserSendSoldesPrefs
VUVSmallNoteInfos VUVComptePointagePrefs VUVComptePalmPrefs CatTotalItem PosteTotalItem
TitreTotalValues TitreTotalItem VUV3CompteDataHeader VUV3CompteInfos VUV3Operation
VUV3SousOperation VUV3UserDataItemBloc VUV3UserDataExtraBloc VUV3UserDataAddressBloc
VUV3UserDataLigneBloc""".split()

# Records whose nested records are also given part by part.
BY_PARTS = {'CPSelectionCriteria'}
FILLER = re.compile(r'^(_*pad\d*|padding|filler|__align)$')
LINE = re.compile(r'^\s*(\d*) \|( *)(.*?)\s*$')
SKIP_FOLDERS = ('build', 'tests', 'fuzz', 'bench', '.git', 'calendarbridge')


def headers():
    """The headers that define the records (the first definition found)."""
    found = {}
    pattern = re.compile(r'^(?:struct|class|union) (\w+)(?: [^;]*)?$|^(?:struct|class|union) (\w+) ?\{', re.M)
    for root, dirs, files in os.walk(SOURCE):
        dirs[:] = [d for d in dirs if os.path.relpath(os.path.join(root, d), SOURCE).split(os.sep)[0]
                   not in SKIP_FOLDERS]
        for f in files:
            if f.endswith('.h'):
                path = os.path.join(root, f)
                text = open(path, encoding='utf-8', errors='replace').read()
                for m in pattern.finditer(text):
                    found.setdefault(m.group(1) or m.group(2), os.path.relpath(path, SOURCE))
    wanted = {found[r] for r in RECORDS if r in found}
    wanted |= {'records/VUVTotaux.h', 'account/VUV3CompteLayout.h', 'devtools/VUV3UserDataBlocs.h'}
    return sorted(wanted), found


def layouts(includes, build):
    with tempfile.TemporaryDirectory() as tmp:
        tu = os.path.join(tmp, 'layouts.cpp')
        with open(tu, 'w') as f:
            for h in includes:
                f.write('#include "%s"\n' % h)
            for n, r in enumerate(RECORDS):
                f.write('struct DDProbe%d { %s record; };\nunsigned long long ddSize%d = sizeof(DDProbe%d);\n'
                        % (n, r, n, n))
        out = subprocess.run(['clang++', '-std=c++20', '-w', '-I', SOURCE, '-I', build, '-fsyntax-only',
                              '-Xclang', '-fdump-record-layouts', tu], capture_output=True, text=True)
        if out.returncode:
            sys.exit(out.stderr)
        return out.stdout


def probes(dump):
    """The tree of each probe's record: (offset, depth, text, children)."""
    blocks = {}
    lines = dump.splitlines()
    i = 0
    while i < len(lines):
        m = re.match(r'^\s*0 \| struct DDProbe(\d+)$', lines[i])
        if not m:
            i += 1
            continue
        n = int(m.group(1))
        root = {'children': [], 'depth': 0}
        stack = [root]
        i += 1
        while i < len(lines):
            lm = LINE.match(lines[i])
            if not lm or not lm.group(1):
                break
            node = {'offset': int(lm.group(1)), 'depth': len(lm.group(2)) // 2, 'text': lm.group(3),
                    'children': []}
            while stack[-1]['depth'] >= node['depth']:
                stack.pop()
            stack[-1]['children'].append(node)
            stack.append(node)
            i += 1
        blocks[n] = root['children'][0]
    return blocks


def split(text):
    """(kind, type, count, name) of a layout line."""
    if text.endswith('(base)'):
        return 'base', text[:-7], None, None
    kind = 'plain'
    for k in ('struct ', 'union ', 'class '):
        if text.startswith(k):
            kind, text = k.strip(), text[len(k):]
    if kind == 'class':
        kind = 'struct'
    m = re.match(r'^(.*?)(?:\[(\d+)\])? (\w+)$', text)
    if not m:
        return kind, text, None, None  # an unnamed member
    type_ = m.group(1)
    if '::(' in type_:
        type_ = '(unnamed)'
    return kind, type_, m.group(2), m.group(3)


BYTES = {'char', 'unsigned char', 'uint8_t', 'int8_t'}


def declared_count(record, name, count, texts):
    # The record's own header only: another record may have a member of the same name.
    for text in texts[:1]:
        for m in re.finditer(r'^\s*([\w:<>]+(?: [\w:<>]+)*)\s+%s\[([^\]]+)\]\s*(?:=[^;]*)?;' % re.escape(name),
                             text, re.M):
            if m.group(1) != 'return':
                return m.group(2).strip()
    return count


def fields(record, node, texts):
    """(type, path for the line, path for sizeof, path for offsetof) of each line."""
    out = []

    def walk(children, prefix, in_union):
        for c in children:
            kind, type_, count, name = split(c['text'])
            if kind == 'base':
                walk(c['children'], prefix, in_union)
                continue
            if name is None:  # an unnamed union or struct: its members are the record's
                walk(c['children'], prefix, kind == 'union' or in_union)
                continue
            if FILLER.match(name):
                continue
            path = prefix + name
            if count is not None and type_ in BYTES:  # a text: one field of its whole size
                out.append((type_, path, path, path))
            elif count is not None:
                out.append((type_, '%s[%s]' % (path, declared_count(record, name, count, texts)),
                            path + '[0]', path))
            elif kind == 'union':
                walk(c['children'], path + '.', True)
            elif kind == 'struct' and c['children'] and (in_union or record in BY_PARTS):
                if not in_union:
                    out.append((type_, path, path, path))
                walk(c['children'], path + '.', in_union)
            else:
                out.append((type_, path, path, path))

    walk(node['children'], '', False)
    return out


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, 'build/ci'))
    includes, defined = headers()

    def texts(record):
        path = defined.get(record)
        return [open(os.path.join(SOURCE, path), encoding='utf-8', errors='replace').read()] if path else []
    blocks = probes(layouts(includes, build))
    with open(os.path.join(SOURCE, 'devtools/VUVDataDescriptionHeaders.h'), 'w') as f:
        f.write('// Written by devtools/tools/gen_data_description.py: the headers of the described records.\n'
                '#pragma once\n\n')
        for h in includes:
            f.write('#include "%s"\n' % h)
    with open(os.path.join(SOURCE, 'devtools/VUVDataDescriptionList.inc'), 'w') as f:
        f.write('// Written by devtools/tools/gen_data_description.py from the record layouts.\n')
        f.write('// DD_RECORD(type, name), then DD_FIELD(type, declared type, line name, sizeof path, offsetof path).\n')
        for n, r in enumerate(RECORDS):
            f.write('DD_RECORD(%s, "%s")\n' % (r, r))
            for type_, line, size_path, offset_path in fields(r, blocks[n], texts(r)):
                f.write('DD_FIELD(%s, "%s", "%s", %s, %s)\n' % (r, type_, line, size_path, offset_path))
    # The numbers, by the compiler that builds the program.
    with tempfile.TemporaryDirectory() as tmp:
        prog = os.path.join(tmp, 'table.cpp')
        with open(prog, 'w') as f:
            for h in includes:
                f.write('#include "%s"\n' % h)
            f.write('#include <cstddef>\n#include <cstdio>\n'
                    '#pragma GCC diagnostic ignored "-Winvalid-offsetof"\n'
                    '#define DD_RECORD(T, N) std::printf("    {\\"%s\\", nullptr, nullptr, %zu, -1},\\n", N, sizeof(T));\n'
                    '#define DD_FIELD(T, Y, N, S, O) std::printf("    {\\"%s\\", \\"%s\\", \\"%s\\", %zu, %zu},\\n", '
                    '#T, Y, N, sizeof(((T*)nullptr)->S), offsetof(T, O));\n'
                    'int main() {\n#include "devtools/VUVDataDescriptionList.inc"\n}\n')
        exe = os.path.join(tmp, 'table')
        subprocess.run(['g++', '-std=c++20', '-w', '-I', SOURCE, '-I', build, prog, '-o', exe], check=True)
        rows = subprocess.run([exe], capture_output=True, text=True, check=True).stdout
    with open(os.path.join(SOURCE, 'devtools/VUVDataDescriptionTable.inc'), 'w') as f:
        f.write('// Written by devtools/tools/gen_data_description.py: {record, declared type, field, size,\n'
                '// offset}; a record\'s own line has no type and no field, and an offset of -1.\n')
        f.write(rows)


if __name__ == '__main__':
    main()
