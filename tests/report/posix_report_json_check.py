#!/usr/bin/env python3
"""Checks vantor-report's JSON of real logs against docs/report.schema.json.

usage: posix_report_json_check.py SCHEMA REPORT ZONE LOG...

Each log's report, read by this computer's zone rules with TZ=ZONE, must follow the schema, and
each time's boot_iso/shutdown_iso must be its _utc in ZONE's offset at that instant. With
--offset 0 each _utc must be the local text itself read as UTC, so the stamps are the records'.
Across the logs, ZONE's records must show more than one offset (a zone with daylight saving).
The summary of each log, and the report and the summary of all the logs at once, must follow it
too, each computer's element of the report of all being the report of its log alone.
"""
import datetime
import json
import os
import subprocess
import sys
import zoneinfo

try:
    import jsonschema
except ImportError:
    sys.exit("python3-jsonschema is missing: see scripts/packages/core.txt")


def report(command, log, zone, *more):
    env = dict(os.environ, TZ=zone)
    logs = log if isinstance(log, list) else [log]
    run = subprocess.run([command, "--format", "json", *more, *logs], env=env,
                         capture_output=True, check=False)
    if run.returncode not in (0, 3):
        sys.exit(f"{log}: exit status {run.returncode}: {run.stderr.decode(errors='replace')}")
    return json.loads(run.stdout)


def check(validator, name, document):
    errors = sorted(validator.iter_errors(document), key=lambda e: list(e.path))
    if errors:
        sys.exit(f"{name}: {errors[0].json_path}: {errors[0].message}")


def main():
    schema_path, command, zone, *logs = sys.argv[1:]
    with open(schema_path, encoding="utf-8") as f:
        validator = jsonschema.Draft202012Validator(json.load(f))
    rule = zoneinfo.ZoneInfo(zone)
    offsets = set()
    for log in logs:
        zoned = report(command, log, zone)
        utc = report(command, log, zone, "--offset", "0")
        for document in (zoned, utc, report(command, log, zone, "--summary")):
            check(validator, log, document)
        if not zoned["complete"] and not zoned["problem"]:
            sys.exit(f"{log}: incomplete without a problem")
        for z, u in zip(zoned["sessions"], utc["sessions"]):
            for time in ("boot", "shutdown"):
                stamp = u[time + "_utc"]
                if stamp is None:
                    continue
                text = datetime.datetime.fromisoformat(u[time]).replace(
                    tzinfo=datetime.timezone.utc)
                if int(text.timestamp()) != stamp or z[time + "_utc"] != stamp:
                    sys.exit(f"{log}: {time} {u[time]} is not {stamp}")
                expected = datetime.datetime.fromtimestamp(stamp, rule).isoformat()
                if z[time + "_iso"] != expected:
                    sys.exit(f"{log}: {time}_iso {z[time + '_iso']}, not {expected}")
                offsets.add(expected[19:])
    several = report(command, logs, zone, "--offset", "0")
    check(validator, "all the logs", several)
    check(validator, "all the logs", report(command, logs, zone, "--summary"))
    for element in several["computers"]:
        alone = report(command, element.pop("sources")[0], zone, "--offset", "0")
        element.pop("computer")
        if element != alone:
            sys.exit(f"the report of all the logs holds another {alone['source']['path']}")
    if len(offsets) < 2:
        sys.exit(f"only the offsets {sorted(offsets)} in {zone}")
    print(f"{len(logs)} logs follow the schema; offsets seen: {sorted(offsets)}")


main()
