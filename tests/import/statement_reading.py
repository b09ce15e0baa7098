#!/usr/bin/env python3
"""A second reading of OFX, QIF and ';' interchange statement files, written apart from
the program's readers, to check them against: "read FILE..." prints what the files hold in
the layout of the statement readers' expected lines; "write DIR COUNT" writes COUNT
varied files of each format into DIR (seeded, so the same files every run).

What this reading keeps, as the program does: OFX bank and card statements, their
transactions and ledger balance, a label of name and memo cut to 64 characters, values
cut to 127; QIF account blocks and transactions, opening balances and lists left out;
the ';' layout's latest new balance, its operations and their complements, up to an
empty line or the end line."""
import os
import random
import re
import sys
from datetime import date
from decimal import Decimal

LABEL = 64
OFX_TEXT = 127


def text(raw):
    """Bytes of a value as text: UTF-8 when they are well-formed UTF-8, else Windows-1252."""
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        return raw.decode("cp1252", errors="replace")


def money(raw):
    """An amount with either decimal mark; the mark is the last '.' or ',' before at most
    three digits, other marks and spaces group thousands."""
    s = raw.strip().replace(" ", "").replace("\xa0", "")
    m = re.fullmatch(r"([+-]?)([0-9.,']*?)(?:[.,]([0-9]{1,3}))?", s)
    if not m or not (m.group(2) or m.group(3)):
        raise ValueError("amount " + raw)
    whole = re.sub(r"[.,']", "", m.group(2)) or "0"
    value = Decimal(whole + "." + (m.group(3) or "0"))
    return -value if m.group(1) == "-" else value


def amount(v):
    return "%.2f" % v


def day(d):
    return "%04d-%02d-%02d" % (d.year, d.month, d.day)


# OFX ----------------------------------------------------------------------------------

def entities(value):
    """The character references both forms of the format write for <, >, & and quotes."""
    for name, c in (("lt", "<"), ("gt", ">"), ("quot", '"'), ("apos", "'"), ("amp", "&")):
        value = value.replace("&%s;" % name, c)
    return value


def read_ofx(data):
    body = data[data.upper().find(b"<OFX>"):]
    accounts, lines = [], []
    segment, trn, where, account = None, None, [], None
    for m in re.finditer(rb"<(/?)([A-Za-z0-9.]+)>([^<]*)", body):
        closing, tag, value = m.group(1) == b"/", m.group(2).decode().upper(), m.group(3)
        value = entities(text(value.strip(b" \t\r\n")).strip(" "))
        if closing:
            if tag == "STMTTRN" and trn is not None:
                lines.append(trn)
                trn = None
            if tag in where:
                del where[where.index(tag):]
            continue
        if tag in ("BANKMSGSRSV1", "BANKMSGSRSV2"):
            segment = "banque"
        elif tag in ("CREDITCARDMSGSRSV1", "CREDITCARDMSGSRSV2"):
            segment = "carte"
        elif tag in ("STMTRS", "CCSTMTRS") and segment:
            account = {"numero": "", "kind": segment, "solde": None}
            accounts.append(account)
        elif tag == "STMTTRN" and account is not None:
            trn = {"account": len(accounts), "card": account["kind"] == "carte"}
        elif tag == "ACCTID" and account is not None and ("BANKACCTFROM" in where or "CCACCTFROM" in where):
            account["numero"] = value[:OFX_TEXT]
        elif tag == "BALAMT" and "LEDGERBAL" in where and account["kind"] == "banque":
            account["solde"] = money(value)
        elif trn is not None and tag in ("TRNAMT", "DTPOSTED", "NAME", "MEMO", "CHECKNUM"):
            trn[tag] = value[:OFX_TEXT]
        if not value and tag not in where:
            where.append(tag)
    out = []
    for a in accounts:
        out.append("compte\t%s\t%s\t%s" % (a["numero"], a["kind"], "-" if a["solde"] is None else amount(a["solde"])))
    for t in lines:
        d = t.get("DTPOSTED", "")
        when = date(int(d[0:4]), int(d[4:6]), int(d[6:8]))
        name, memo = t.get("NAME", ""), t.get("MEMO", "")
        label = (name + " " + memo if name and memo else name)[:LABEL]
        numero = accounts[t["account"] - 1]["numero"] if t["card"] else t.get("CHECKNUM", "")
        out.append("%s\t%d\t%s\t%s\t%s\t%s\t" % ("ECCB" if t["card"] else "OPER", t["account"], day(when),
                                                 amount(money(t.get("TRNAMT", "0"))), numero[:20], label))
    return out


# QIF ----------------------------------------------------------------------------------

def read_qif(data):
    out, accounts = [], []
    kind, block, record, in_account = "bank", 0, {}, False
    lists = ("cat", "class", "memorized")
    for raw in re.split(rb"\r\n|\r|\n", data):
        line = text(raw)
        if not line:
            continue
        if line.startswith("!"):
            head = line[1:].strip().lower()
            if head == "account":
                in_account, record = True, {}
            elif head.startswith("type:"):
                kind, in_account = head[5:].strip(), False
            continue
        code, value = line[0], line[1:].strip()
        if in_account:
            if code == "^":
                accounts.append((record.get("N", ""), record.get("$")))
                block, in_account = len(accounts), False
                out.append("compte\t%s\tbanque\t%s" % (record.get("N", ""), "-" if "$" not in record else
                                                      amount(money(record["$"]))))
                record = {}
            else:
                record[code] = value
            continue
        if code != "^":
            # Splits: the transaction's first S, E or $ ends what is kept of it.
            if code in "SE$" or "split" in record:
                record["split"] = True
            else:
                record.setdefault(code, value)
            continue
        if kind not in lists and "D" in record:
            opening = record.get("C", "").upper() == "X" and record.get("P", "").lower() in (
                "solde initial", "opening balance")
            if not opening:
                d, m, y = (int(x) for x in re.split(r"[/'.-]", record["D"]))
                payee, memo = record.get("P", ""), record.get("M", "")
                out.append("OPER\t%d\t%s\t%s\t%s\t%s\t%s" % (block, day(date(y, m, d)), amount(money(record["T"])),
                                                             record.get("N", "")[:7], payee or memo,
                                                             memo if payee else ""))
        record = {}
    return [l for l in out if l.startswith("compte")] + [l for l in out if l.startswith("OPER")]


# The ';' layout ---------------------------------------------------------------------------

def read_cfonb(data):
    rows = [r.split(";") for r in re.split(r"\r\n|\r|\n", data.decode("cp1252"))]
    body = []
    for r in rows[1:]:
        if r == [""] or r[0].strip().lower() == "fin du relevé":
            break
        body.append(r)
    solde = None
    for r in body:
        if r[0].strip() == "07":
            d, m, y = (int(x) for x in r[9].strip().split("/"))
            when = date(y, m, d)
            if solde is None or when > solde[0]:
                solde = (when, money(r[17]), r[7].strip())
    if solde is None:
        return []
    out = ["solde\t" + amount(solde[1]), "numero\t" + solde[2]]
    current = None
    for r in body + [None]:
        if r is None or r[0].strip() == "04":
            if current:
                out.append("OPER\t0\t%s\t%s\t%s\t%s\t" % (day(current[0]), amount(current[1]), current[2],
                                                          current[3][:LABEL]))
            if r is None:
                break
            d, m, y = (int(x) for x in r[9].strip().split("/"))
            current = [date(y, m, d), money(r[17]), r[14].strip()[:7], r[12].strip()]
        elif r[0].strip() == "05" and current:
            more = r[12].strip()
            if more:
                current[3] += ", " + more
    return out


def read(path):
    data = open(path, "rb").read()
    if path.lower().endswith(".qif"):
        return read_qif(data)
    if path.lower().endswith(".csv"):
        return read_cfonb(data)
    return read_ofx(data)


# Varied files ------------------------------------------------------------------------------

WORDS = ["PAIEMENT", "CB", "Boulangerie", "Café", "Société", "Générale", "Hôtel", "Œuvres", "Crème", "Façade",
         "Noël", "LOYER", "VIR", "SALAIRE", "Épicerie", "à", "prélèvement", "N°", "12/03", "&amp;"]


def words(rng, most):
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(1, most)))


def cents(rng):
    return rng.randint(-250000, 250000)


def figure(rng, c, marks):
    """cents as an amount with a decimal mark and sometimes thousands grouped."""
    sign = "-" if c < 0 else rng.choice(["", "", "+"]) if "+" in marks else ""
    units, rest = divmod(abs(c), 100)
    grouped = str(units)
    if units >= 1000 and rng.random() < 0.3:
        group = {".": ",", ",": rng.choice([" ", "."]) if "." in marks else " "}[marks[0]]
        grouped = "{:,}".format(units).replace(",", group)
    if rest == 0 and rng.random() < 0.3 and grouped == str(units):
        return sign + grouped
    if rest % 10 == 0 and rng.random() < 0.3 and grouped == str(units):
        return sign + grouped + marks[0] + str(rest // 10)
    return sign + grouped + marks[0] + "%02d" % rest


def when(rng):
    return date(rng.randint(1995, 2030), rng.randint(1, 12), rng.randint(1, 28))


def opened(parts):
    """Each part with the transaction tag it sits in, if any."""
    inside = ""
    for p in parts:
        low = p.lower()
        if low == "<stmttrn>":
            inside = "<stmttrn>"
        yield p, inside
        if low == "</stmttrn>":
            inside = ""


def write_ofx(rng, path):
    xml, lower = rng.random() < 0.4, rng.random() < 0.2
    utf8 = xml or rng.random() < 0.5
    version = "2" if xml else "1"

    def el(tag, value):
        return "<%s>%s%s" % (tag, value, "</%s>" % tag if xml else "")

    parts = ["<OFX>", "<SIGNONMSGSRSV%s>" % version, "<SONRS>", el("DTSERVER", "20090105"), "</SONRS>",
             "</SIGNONMSGSRSV%s>" % version]
    for segment in ["BANK", "CREDITCARD"]:
        if segment == "CREDITCARD" and rng.random() < 0.5:
            continue
        parts.append("<%sMSGSRSV%s>" % (segment, version))
        for _ in range(rng.randint(1, 2)):
            card = segment == "CREDITCARD"
            cc = "CC" if card else ""
            parts += ["<%sSTMTTRNRS>" % cc, el("TRNUID", "1"), "<%sSTMTRS>" % cc, el("CURDEF", "EUR"),
                      "<%sACCTFROM>" % ("CC" if card else "BANK")]
            if not card:
                parts.append(el("BANKID", "30004"))
            parts += [el("ACCTID", "%0*d" % (rng.choice([8, 11, 16]), rng.randint(1, 10 ** 8))),
                      "</%sACCTFROM>" % ("CC" if card else "BANK"), "<BANKTRANLIST>"]
            for _ in range(rng.randint(0, 6)):
                d = when(rng)
                stamp = d.strftime("%Y%m%d") + rng.choice(["", "120000", "093000.000[-5:EST]", "000000[+1:CET]"])
                parts += ["<STMTTRN>", el("TRNTYPE", "DEBIT"), el("DTPOSTED", stamp),
                          el("TRNAMT", figure(rng, cents(rng), rng.choice([".", ".", ","]) + "+")),
                          el("FITID", str(rng.randint(1, 10 ** 9)))]
                if rng.random() < 0.3:
                    parts.append(el("CHECKNUM", str(rng.randint(1, 10 ** 7))))
                parts.append(el("NAME", words(rng, 8)))
                if rng.random() < 0.5:
                    parts.append(el("MEMO", rng.choice(["", "  "]) + words(rng, 4)))
                parts.append("</STMTTRN>")
            parts.append("</BANKTRANLIST>")
            if not card and rng.random() < 0.7:
                parts += ["<LEDGERBAL>", el("BALAMT", figure(rng, cents(rng), ".")), el("DTASOF", "20090105"),
                          "</LEDGERBAL>"]
            parts += ["</%sSTMTRS>" % cc, "</%sSTMTTRNRS>" % cc]
        parts.append("</%sMSGSRSV%s>" % (segment, version))
    parts.append("</OFX>")
    if lower:
        parts = [re.sub(r"</?[A-Z0-9.]+>", lambda m: m.group(0).lower(), p) for p in parts]
    end = rng.choice(["\r\n", "\n"])
    if xml:
        head = '<?xml version="1.0" encoding="UTF-8"?>' + end + '<?OFX OFXHEADER="200" VERSION="211"?>' + end
        # One element a line, or each transaction on a line of its own.
        if rng.random() < 0.5:
            body = end.join(parts)
        else:
            body = "".join(p + ("" if p.lower() != "</stmttrn>" and (p.lower() == "<stmttrn>" or
                                                                    "<stmttrn>" in body_open) else end)
                           for p, body_open in opened(parts))
    else:
        head = end.join(["OFXHEADER:100", "DATA:OFXSGML", "VERSION:102", "CHARSET:1252", ""]) + end
        body = end.join(parts) if rng.random() < 0.6 else "".join(parts)
    data = (head + body + (end if rng.random() < 0.7 else "")).encode("utf-8" if utf8 else "cp1252")
    open(path, "wb").write(data)


def write_qif(rng, path):
    end = rng.choice(["\r\n", "\n"])
    mark = rng.choice([".", ","])
    out = []
    if rng.random() < 0.5:
        out += ["!Account", "N%011d" % rng.randint(1, 10 ** 9), "TBank"]
        if rng.random() < 0.7:
            out.append("$" + figure(rng, cents(rng), mark))
        out.append("^")
    out.append("!Type:Bank")
    if rng.random() < 0.5:
        out += ["D%s" % when(rng).strftime("%d/%m/%Y"), "T" + figure(rng, cents(rng), mark), "CX",
                "P" + rng.choice(["Solde initial", "Opening Balance"]), "^"]
    for n in range(rng.randint(1, 8)):
        d = when(rng)
        if n == 0:
            d = d.replace(day=25)
        out += ["D" + d.strftime("%d/%m/%Y"), "T" + figure(rng, cents(rng), mark)]
        if rng.random() < 0.3:
            out.append("C" + rng.choice(["X", "*", ""]))
        if rng.random() < 0.8:
            out.append("P" + words(rng, 4))
        if rng.random() < 0.5:
            out.append("M" + words(rng, 3))
        if rng.random() < 0.3:
            out.append("N%d" % rng.randint(1, 10 ** 7 - 1))
        if rng.random() < 0.4:
            out.append("L" + rng.choice(["Alimentation", "Logement", "[Livret]"]))
        if rng.random() < 0.3:
            for _ in range(rng.randint(1, 3)):
                out += ["S" + rng.choice(["Divers", "Charges"]), "E" + words(rng, 2), "$" + figure(rng, cents(rng), mark)]
        out.append("^")
    if rng.random() < 0.3:
        out += ["!Type:Cat", "NAlimentation", "DCourses", "E", "^"]
    data = (end.join(out) + end).encode("utf-8" if rng.random() < 0.5 else "cp1252")
    open(path, "wb").write(data)


CFONB_TITLES = ["Code Enregistrement", "Code Banque", "Zone réservée", "Code Guichet", "Code Devise",
                "Nb Décimales", "Zone réservée", "Numéro de Compte", "Code Opération", "Date", "Code Motif Rejet",
                "Date de Valeur", "Libellé", "Zone réservée", "Numéro Écriture", "Indice Exonération",
                "Indice Indisponibilité", "Montant", "Zone Référence", "Zone réservée"]


def write_cfonb(rng, path):
    def zone_text(r, most):
        return words(r, most).replace("&amp;", "&")  # no ';' inside a zone

    account = "%011d" % rng.randint(1, 10 ** 9)

    def record(code, d="", label="", figure_="", number=""):
        z = [""] * 20
        z[0], z[1], z[3], z[4], z[5], z[7] = code, "30004", "00123", "EUR", "2", account
        z[8], z[9], z[11], z[12], z[14], z[17] = "01" if code == "04" else "", d, d, label, number, figure_
        return z

    rows = [CFONB_TITLES]
    for _ in range(rng.randint(1, 3)):
        rows.append(record("07", when(rng).strftime("%d/%m/%Y"), figure_=figure(rng, cents(rng), ",")))
    for _ in range(rng.randint(0, 8)):
        rows.append(record("04", when(rng).strftime("%d/%m/%Y"), zone_text(rng, 3), figure(rng, cents(rng), ","),
                           str(rng.randint(0, 10 ** 9)) if rng.random() < 0.4 else ""))
        for _ in range(rng.randint(0, 2) if rng.random() < 0.4 else 0):
            rows.append(record("05", label=zone_text(rng, 2)))
    rng.shuffle(rows[1:4])
    if rng.random() < 0.3:
        rows.append(["Fin du Relevé"] + [""] * 19)
    data = "".join(";".join(r) + "\r\n" for r in rows).encode("cp1252")
    open(path, "wb").write(data)


def write(folder, count):
    rng = random.Random(72)
    for n in range(count):
        write_ofx(rng, os.path.join(folder, "varie-%02d.ofx" % n))
        write_qif(rng, os.path.join(folder, "varie-%02d.qif" % n))
        write_cfonb(rng, os.path.join(folder, "varie-%02d.csv" % n))


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], int(sys.argv[3]))
    else:
        # Several files: each one's lines after a line "== its path".
        for path in sys.argv[2:]:
            if len(sys.argv) > 3:
                sys.stdout.write("== %s\n" % path)
            sys.stdout.write("".join(l + "\n" for l in read(path)))
