#!/usr/bin/env python3
"""Reads with vobject, a vCard library that knows nothing of the program, the cards our
address book writes; then has vobject write cards with properties of its own, lets the
program change them, and checks that what it did not change is still there."""

import os
import subprocess
import sys
import tempfile

try:
    import vobject
except ImportError:
    # The distribution's interpreter has the package when another one runs the tests.
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != "/usr/bin/python3" \
            and not os.environ.get("KAMBRIO_VOBJECT_RETRY"):
        os.environ["KAMBRIO_VOBJECT_RETRY"] = "1"
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    print("FAIL: python3-vobject is missing (scripts/deps.sh installs it)")
    sys.exit(1)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def run(test, **env):
    program = os.path.join(os.environ["KAMBRIO_BINARY_DIR"], "tests", "test_contacts")
    result = subprocess.run([program, "--gtest_filter=SystemAddressBook." + test],
                            env=dict(os.environ, **env), capture_output=True, text=True)
    if result.returncode != 0:
        fail("the test program failed:\n" + result.stdout + result.stderr)


def cards(folder):
    found = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            card = vobject.readOne(f.read())
        found[card.uid.value] = (name, card)
    return found


def values(card, name):
    return [c for c in card.contents.get(name, [])]


def types(item):
    return sorted(t.lower() for t in item.params.get("TYPE", []))


def check_written(folder):
    read = cards(folder)
    if len(read) != 2:
        fail("expected two cards, found %r" % list(read))
    for uid, (name, card) in read.items():
        if name != uid + ".vcf":
            fail("file %s for UID %s" % (name, uid))
    company = next(c for _, c in read.values() if values(c, "kind")[0].value == "org")
    person = next(c for _, c in read.values() if values(c, "kind")[0].value != "org")

    if company.fn.value != "Lilas SARL" or company.org.value[0] != "Lilas SARL":
        fail("company names: %r %r" % (company.fn.value, company.org.value))
    if person.n.value.family != "Dupont" or person.n.value.given != "José" or person.fn.value != "José Dupont":
        fail("person names: %r %r" % (person.n.value, person.fn.value))
    for card in (company, person):
        if card.x_siren.value != "123456789":
            fail("X-SIREN: %r" % card.x_siren.value)
    adr = values(company, "adr")[0]
    if adr.value.street != "12 rue des Lilas\nBâtiment C" or adr.value.city != "Lyon" or adr.value.code != "69001":
        fail("company address: %r" % adr.value)
    if "work" not in types(adr):
        fail("address types %r" % types(adr))
    phones = {tuple(types(t)): t.value for t in values(person, "tel")}
    want = {("voice", "work"): "01 02 03 04 05", ("fax", "work"): "01 02 03 04 06", ("cell",): "06 00 00 00 01"}
    if phones != want:
        fail("phones %r" % phones)
    mails = {tuple(types(e)): e.value for e in values(person, "email")}
    if mails != {("internet", "work"): "contact@example.fr", ("home", "internet"): "jose@maison.fr"}:
        fail("e-mails %r" % mails)
    if person.note.value != 'Client depuis 2020; fidèle, "ponctuel"':
        fail("note %r" % person.note.value)
    related = [r.value for r in values(person, "related")]
    if related != ["urn:uuid:" + company.uid.value]:
        fail("link %r" % related)


def check_rewritten(folder):
    card = vobject.vCard()
    card.add("uid").value = "written-by-vobject"
    card.add("n").value = vobject.vcard.Name(family="Martin", given="Anne")
    card.add("fn").value = "Anne Martin"
    card.add("categories").value = ["Fournisseur", "Lyon"]
    card.add("x-other-program").value = "garder, ceci; intact"
    card.add("bday").value = "1980-02-29"
    tel = card.add("tel")
    tel.value = "+33 1 00 00 00 00"
    tel.type_param = "HOME"
    card.add("note").value = "ligne 1\nligne 2 " + "long " * 30
    with open(os.path.join(folder, "written-by-vobject.vcf"), "w", encoding="utf-8") as f:
        f.write(card.serialize())

    run("ChangesCardsOfOtherWriters", KAMBRIO_VCARD_IN=folder)

    (_, back), = cards(folder).values()
    if back.n.value.family != "Changé" or back.n.value.given != "Anne":
        fail("changed name %r" % back.n.value)
    if back.categories.value != ["Fournisseur", "Lyon"]:
        fail("categories %r" % back.categories.value)
    if back.x_other_program.value != "garder, ceci; intact":
        fail("other program's property %r" % back.x_other_program.value)
    if back.bday.value != "1980-02-29" or back.note.value != card.note.value:
        fail("birthday or note changed: %r %r" % (back.bday.value, back.note.value))
    phones = sorted((tuple(types(t)), t.value) for t in values(back, "tel"))
    if phones != [(("home",), "+33 1 00 00 00 00"), (("voice", "work"), "04 72 00 00 00")]:
        fail("phones %r" % phones)


def main():
    with tempfile.TemporaryDirectory() as folder:
        run("WritesCardsForOtherReaders", KAMBRIO_VCARD_OUT=folder)
        check_written(folder)
    with tempfile.TemporaryDirectory() as folder:
        check_rewritten(folder)
    print("ok")


main()
