#!/usr/bin/env python3
"""A SOAP directory for the tests, on 127.0.0.1: it keeps its entries, links and events in
memory, answers every verb of the AB_Query protocol, and checks each request with a real XML
parser (the envelope, the "query" text read back from its Mac Roman characters, the root's
attributes in order, the identification). A request that breaks a rule is answered with a fault
and noted. After each request the whole state goes to the state file as JSON, with the list of
the requests received (verb, whether they carried a body), so the test can compare.

Usage: soap_directory_server.py --state FILE [--cert PEM --key PEM] [--user U --password P]
It prints "port N" on its standard output once it listens.
"""
import argparse
import http.server
import json
import os
import ssl
import sys
import xml.etree.ElementTree as ET

SOAP = "http://schemas.xmlsoap.org/soap/envelope/"
METHOD_NS = "urn:kambrio:directory"
ENTRY_PROPERTIES = ["name", "firstname", "company", "company_id", "kind", "web", "nii", "siren", "siret",
                    "etablissement", "rcs", "city", "zipcode"]
PHONE_TYPES = ["home", "work", "office", "mobile", "other", "homeFax", "workFax", "otherFax"]
MAIL_TYPES = ["home", "work", "office"]
ADDRESS_PROPERTIES = ["street1", "street2", "street3", "city", "state", "zipcode", "country"]
EVENT_PROPERTIES = ["date", "type", "comment", "amount", "person", "company"]


class Refused(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Refused(what)


class Directory:
    def __init__(self, user, password):
        self.user = user
        self.password = password
        self.entries = {}
        self.links = []
        self.events = []
        self.next_id = 1
        self.requests = []
        self.errors = []

    def state(self):
        return {"entries": self.entries, "links": self.links, "events": self.events,
                "requests": self.requests, "errors": self.errors}

    # --- entries as XML
    def entry_element(self, ident):
        e = self.entries[str(ident)]
        el = ET.Element("entry", {"id": str(ident), "kind": e["kind"]})
        for name in ENTRY_PROPERTIES[:11]:
            if name in e["properties"]:
                ET.SubElement(el, name).text = e["properties"][name]
        for p in e["phones"]:
            ph = ET.SubElement(el, "phone", {"kind": p["type"], "name": p["name"]})
            ET.SubElement(ph, "number").text = p["value"]
        for m in e["emails"]:
            em = ET.SubElement(el, "email", {"kind": m["type"], "name": m["name"]})
            ET.SubElement(em, "address").text = m["value"]
        for a in e["addresses"]:
            ad = ET.SubElement(el, "address", {"name": a["name"], "type": a["type"]})
            for name in ADDRESS_PROPERTIES:
                if name in a["properties"]:
                    ET.SubElement(ad, name).text = a["properties"][name]
        return el

    def entries_element(self, ids):
        el = ET.Element("entries")
        for i in ids:
            el.append(self.entry_element(i))
        return el

    # --- the verbs
    def answer(self, q):
        verb = q.get("type")
        check(list(q.attrib)[:3] == ["version", "type", "environment"], "root attributes out of order")
        check(q.get("version") == "1.0" and q.get("environment") == "mac", "version or environment")
        children = list(q)
        if verb == "ping":
            check(len(children) == 1 and children[0].tag == "ping", "ping content")
            check("result" not in q.attrib, "ping with a result")
            out = ET.Element("AB_Answer")
            ET.SubElement(out, "ping").text = children[0].findtext("test")
            return out
        check(len(children) == 2 and children[0].tag == "identification", "no identification first")
        ident = children[0]
        check([c.tag for c in ident] == ["user", "password"], "identification content")
        if (ident.findtext("user") or "") != self.user or (ident.findtext("password") or "") != self.password:
            raise PermissionError()
        body = children[1]
        check(body.tag == verb, "verb element")
        out = ET.Element("AB_Answer")
        result = q.get("result")
        if verb == "search":
            ids = self.search(body)
            if result == "count":
                count = ET.SubElement(out, "count")
                ET.SubElement(count, "person").text = str(sum(1 for i in ids if self.entries[i]["kind"] == "person"))
                ET.SubElement(count, "company").text = str(sum(1 for i in ids if self.entries[i]["kind"] == "company"))
            else:
                check(result == "entries", "search result")
                out.append(self.entries_element(ids))
        elif verb == "get":
            check(result == "entry", "get result")
            if body.find("id") is not None:
                i = body.findtext("id")
            else:
                kind = body.findtext("kind")
                ids = [i for i in self.sorted_ids() if kind in (None, "all") or self.entries[i]["kind"] == kind]
                n = int(body.findtext("index"))
                i = ids[n - 1] if 1 <= n <= len(ids) else None
            if i in self.entries:
                out.append(self.entry_element(i))
        elif verb == "remove":
            self.entries.pop(body.findtext("id"), None)
        elif verb == "add":
            kind = body.findtext("kind")
            if kind == "event":
                event = {"id": str(self.next_id)}
                self.next_id += 1
                for p in body.findall("property"):
                    check(p.findtext("name") in EVENT_PROPERTIES, "event property")
                    event[p.findtext("name")] = p.findtext("value") or ""
                self.events.append(event)
                el = ET.SubElement(out, "entry", {"id": event["id"]})
                for name in EVENT_PROPERTIES:
                    if name in event:
                        ET.SubElement(el, name).text = event[name]
            else:
                check(kind in ("person", "company"), "entry kind")
                i = str(self.next_id)
                self.next_id += 1
                self.entries[i] = {"kind": kind, "properties": {}, "phones": [], "emails": [], "addresses": []}
                self.apply(self.entries[i], body, adding=True)
                out.append(self.entry_element(i))
        elif verb == "set":
            i = body.findtext("id")
            check(i in self.entries, "no such entry")
            address = body.find("address")
            if address is not None:
                self.set_address(self.entries[i], address)
            else:
                self.apply(self.entries[i], body, adding=False)
            out.append(self.entry_element(i))
        elif verb == "link":
            action = body.get("action")
            if action == "set":
                company, person = body.findtext("id1"), body.findtext("id2")
                check(company in self.entries and person in self.entries, "link of unknown entries")
                self.links.append([company, person])
                self.entries[person]["properties"]["company_id"] = company
            elif action == "test":
                a, b = body.findtext("id1"), body.findtext("id2")
                ET.SubElement(out, "link").text = "yes" if [a, b] in self.links or [b, a] in self.links else "no"
            else:
                check(action == "get" and result == "entries", "link action")
                i = body.findtext("id")
                ids = [l[1] if l[0] == i else l[0] for l in self.links if i in l]
                out.append(self.entries_element(ids))
        else:
            raise Refused("unknown verb " + str(verb))
        return out

    def sorted_ids(self):
        return sorted(self.entries, key=int)

    def search(self, body):
        ids = []
        for query in body.findall("query"):
            kind = query.get("kind")
            check(kind in ("person", "company"), "query kind")
            check(list(query.attrib)[0] == "kind", "kind first")
            limit = int(query.get("limit", "0"))
            found = [i for i in self.sorted_ids() if self.entries[i]["kind"] == kind]
            condition = query.find("condition")
            if condition is not None:
                prop = condition.findtext("property")
                check(prop in ENTRY_PROPERTIES, "condition property")
                value = (condition.findtext("value") or "").lower()
                how = condition.findtext("comparison") or "equal"
                def matches(text):
                    text = text.lower()
                    return {"equal": text == value, "beginswith": text.startswith(value),
                            "contains": value in text, "endswith": text.endswith(value)}[how]
                found = [i for i in found if matches(self.entries[i]["properties"].get(prop, ""))]
            ids += found[:limit] if limit else found
        return ids

    def apply(self, entry, body, adding):
        for p in body.findall("property"):
            name = p.findtext("name")
            check(name in ENTRY_PROPERTIES, "entry property " + str(name))
            entry["properties"][name] = p.findtext("value") or ""
        phones, emails = [], []
        for tag, types, out in (("phone", PHONE_TYPES, phones), ("email", MAIL_TYPES, emails)):
            for p in body.findall(tag):
                check([c.tag for c in p] == ["type", "name", "value"], tag + " content")
                check(p.findtext("type") in types, tag + " type")
                value = p.findtext("value") or ""
                check(value or not adding, "empty " + tag + " added")
                if value:
                    out.append({"type": p.findtext("type"), "name": p.findtext("name") or "", "value": value})
        entry["phones"], entry["emails"] = phones, emails

    def set_address(self, entry, address):
        action, name, kind = address.get("action"), address.get("name", ""), address.get("type")
        check(list(address.attrib) == ["action", "name", "type"], "address attributes")
        check(kind in ("home", "work", "office"), "address type")
        properties = {}
        for p in address.findall("property"):
            check(p.findtext("name") in ADDRESS_PROPERTIES + ["type"], "address property")
            properties[p.findtext("name")] = p.findtext("value") or ""
        if action == "add":
            check(name == "", "a new address has no label")
            entry["addresses"].append({"name": name, "type": kind, "properties": properties})
        else:
            check(action == "set", "address action")
            for a in entry["addresses"]:
                if a["name"] == name and a["type"] == kind:
                    a["properties"].update(properties)
                    return
            raise Refused("no such address")


def envelope(content):
    env = ET.Element("{%s}Envelope" % SOAP)
    body = ET.SubElement(env, "{%s}Body" % SOAP)
    body.append(content)
    return ET.tostring(env, encoding="utf-8", xml_declaration=True)


def fault(code, text):
    f = ET.Element("{%s}Fault" % SOAP)
    ET.SubElement(f, "faultcode").text = code
    ET.SubElement(f, "faultstring").text = text
    return envelope(f)


def make_handler(directory, state_file):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.0"

        def log_message(self, *args):
            pass

        def send(self, status, payload):
            with open(state_file + ".tmp", "w") as out:
                json.dump(directory.state(), out)
            os.replace(state_file + ".tmp", state_file)
            self.send_response(status)
            self.send_header("Content-Type", "text/xml; charset=utf-8")
            self.send_header("Content-Length", str(len(payload)))
            self.end_headers()
            self.wfile.write(payload)

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            raw = self.rfile.read(length)
            record = {"path": self.path, "body": len(raw) > 0, "verb": None}
            directory.requests.append(record)
            try:
                check(self.path == "/4DSOAP/", "path")
                check(self.headers.get("SOAPAction") == "", "SOAPAction header")
                env = ET.fromstring(raw)
                check(env.tag == "{%s}Envelope" % SOAP, "envelope")
                body = env.find("{%s}Body" % SOAP)
                method = body[0]
                check(method.tag == "{%s}soap_AB" % METHOD_NS, "method")
                check([c.tag for c in method] == ["query"], "parameters")
                query_bytes = (method[0].text or "").encode("mac_roman")
                check(query_bytes.startswith(b'<?xml version="1.0" encoding="UTF-8"?>'), "query declaration")
                q = ET.fromstring(query_bytes)
                check(q.tag == "AB_Query", "query root")
                record["verb"] = q.get("type")
                answer = directory.answer(q)
                text = ET.tostring(answer, encoding="utf-8", xml_declaration=True).decode("mac_roman")
                response = ET.Element("{%s}soap_ABResponse" % METHOD_NS)
                ET.SubElement(response, "answer").text = text
                self.send(200, envelope(response))
            except PermissionError:
                self.send(500, fault("-2", "Identification refusée"))
            except (Refused, ET.ParseError, ValueError, IndexError, KeyError, TypeError, AttributeError) as e:
                directory.errors.append(str(e) or type(e).__name__)
                self.send(500, fault("-1", "Requête refusée"))

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--state", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user", default="marie")
    parser.add_argument("--password", default="s3cret")
    args = parser.parse_args()
    directory = Directory(args.user, args.password)
    server = http.server.HTTPServer(("127.0.0.1", 0), make_handler(directory, args.state))
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(args.state, "w") as out:
        json.dump(directory.state(), out)
    print("port", server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
