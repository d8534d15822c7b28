#!/usr/bin/env bash
echo "test-windows: not built yet"
