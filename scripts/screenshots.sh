#!/usr/bin/env bash
echo "screenshots: not built yet"
