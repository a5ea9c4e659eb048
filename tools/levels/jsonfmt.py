"""Readable JSON: records and lists that fit on one line stay on one line
(a card slot, a reward, a settings pair), bigger ones are indented."""

import json

LINE = 170


def _compact(v):
    return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))


def dumps(value, indent=0):
    text = _compact(value)
    if not isinstance(value, (dict, list)) or len(text) + indent <= LINE:
        return text
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [pad + json.dumps(k, ensure_ascii=False) + ": " + dumps(v, indent + 2) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    if not value:
        return "[]"
    items = [pad + dumps(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
